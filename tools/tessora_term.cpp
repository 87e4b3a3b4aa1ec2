// tessora-term: TESSORA in the terminal it is started from.
#include "app/main_program.h"
#include "platform/terminal/terminal_backend.h"
#include "tools/front_start.h"

int main(int argc, char** argv) {
  int speed;
  if (const auto status = front_start(argc, argv, {"tessora-term", FRONT_TERMINAL_KEYS, nullptr}, speed))
    return *status;
  return run_in_terminal(tessora_main, speed);
}
