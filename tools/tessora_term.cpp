// tessora-term: TESSORA in the terminal it is started from, with the
// front-end tools (F4 plot, F8 snapshot, F9 recording).
#include "app/main_program.h"
#include "capture/capture_tools.h"
#include "platform/terminal/terminal_backend.h"

int main() {
  CaptureTools capture;
  platform_set_front_end(&capture);
  const int status = run_in_terminal(tessora_main);
  platform_set_front_end(nullptr);
  capture.finish("tessora-term");
  return status;
}
