// tessora-term: TESSORA in the terminal it is started from, with the
// front-end tools (F4 plot, F8 snapshot, F9 recording).
#include "app/main_program.h"
#include "app/run_screen.h"
#include "capture/capture_tools.h"
#include "platform/front/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/front/tool_message.h"
#include "tools/front_demo.h"
#include "tools/front_start.h"

#include <string>

int main(int argc, char** argv) {
  int speed;
  const FrontEnd front = {"tessora-term", FRONT_TERMINAL_KEYS, nullptr};
  if (const auto status = front_start(argc, argv, front, speed))
    return *status;
  std::string why;
  std::unique_ptr<Backend> terminal = terminal_backend_open(speed, why);
  if (!terminal) {
    tool_message("TESSORA", why);
    return 1;
  }
  const bool demo_missing = front_demo_missing();
  CaptureTools capture;
  platform_set_front_end(&capture, run_screen_generation);
  const int status = platform_run(*terminal, tessora_main);
  platform_set_front_end(nullptr, nullptr);
  // The display has been given back: the reasons can be read.
  for (const std::string& failure : capture.finish())
    tool_message("TESSORA", failure);
  if (demo_missing)
    front_demo_note(front.name);
  return status;
}
