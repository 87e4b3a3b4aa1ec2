// tessora-term: TESSORA in the terminal it is started from, with the
// front-end tools (F4 plot, F8 snapshot, F9 recording).
#include "app/main_program.h"
#include "app/run_screen.h"
#include "capture/capture_tools.h"
#include "platform/front/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/front/tool_message.h"
#include "tools/front_start.h"

#include <string>

int main(int argc, char** argv) {
  int speed;
  if (const auto status = front_start(argc, argv, {"tessora-term", FRONT_TERMINAL_KEYS, nullptr}, speed))
    return *status;
  std::string why;
  std::unique_ptr<Backend> terminal = terminal_backend_open(speed, why);
  if (!terminal) {
    tool_message("TESSORA", why);
    return 1;
  }
  CaptureTools capture;
  platform_set_front_end(&capture, run_screen_generation);
  const int status = platform_run(*terminal, tessora_main);
  platform_set_front_end(nullptr, nullptr);
  // The display has been given back: the reasons can be read.
  for (const std::string& failure : capture.finish())
    tool_message("TESSORA", failure);
  return status;
}
