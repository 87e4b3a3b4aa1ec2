// tessora-term: TESSORA in the terminal it is started from.
#include "app/main_program.h"
#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "tools/front_start.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  int speed;
  if (const auto status = front_start(argc, argv, {"tessora-term", FRONT_TERMINAL_KEYS, nullptr}, speed))
    return *status;
  std::string why;
  if (std::unique_ptr<Backend> terminal = terminal_backend_open(speed, why))
    return platform_run(*terminal, tessora_main);
  std::fprintf(stderr, "TESSORA: %s\n", why.c_str());
  return 1;
}
