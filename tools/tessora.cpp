// TESSORA for people: in a window when a display can be opened, otherwise in
// the terminal.
#include "app/main_program.h"
#include "app/run_screen.h"
#include "capture/capture_tools.h"
#include "platform/front/backend.h"
#include "platform/window/window_backend.h"
#include "platform/front/tool_message.h"
#include "tools/front_demo.h"
#include "tools/front_start.h"

#if TESSORA_HAVE_TERMINAL
#include "platform/terminal/terminal_backend.h"
#endif

#include <string>

namespace {

// The program's status on the first front end that opens; `ran` tells
// whether one did.
int run(int speed, bool& ran) {
  std::string why;
  ran = true;
  if (std::unique_ptr<Backend> window = window_backend_open(speed, why))
    return platform_run(*window, tessora_main);
#if TESSORA_HAVE_TERMINAL
  if (std::unique_ptr<Backend> terminal = terminal_backend_open(speed, why))
    return platform_run(*terminal, tessora_main);
  ran = false;
  tool_message("TESSORA", why);
  return 1;
#else
  ran = false;
  tool_message("tessora", "no display could be opened (" + why + ") and this build has no terminal");
  return 1;
#endif
}

} // namespace

// With the front-end tools: F4 plot, F8 snapshot, F9 recording.
int main(int argc, char** argv) {
  const FrontEnd front = {"tessora", FRONT_WINDOW_KEYS,
                          "Without a display TESSORA runs in the terminal: see tessora-term --help.\n"};
  int speed;
  if (const auto status = front_start(argc, argv, front, speed))
    return *status;
  const bool demo_missing = front_demo_missing();
  CaptureTools capture;
  platform_set_front_end(&capture, run_screen_generation);
  bool ran;
  const int status = run(speed, ran);
  platform_set_front_end(nullptr, nullptr);
  // The display has been given back: the reasons can be read.
  for (const std::string& failure : capture.finish())
    tool_message("TESSORA", failure);
  // Only after the configuration-error screen the program showed.
  if (demo_missing && ran)
    front_demo_note(front.name);
  return status;
}
