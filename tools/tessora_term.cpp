// tessora-term: TESSORA in the terminal it is started from.
#include "app/main_program.h"
#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"

#include <cstdio>
#include <string>

int main() {
  std::string why;
  if (std::unique_ptr<Backend> terminal = terminal_backend_open(why))
    return platform_run(*terminal, tessora_main);
  std::fprintf(stderr, "TESSORA: %s\n", why.c_str());
  return 1;
}
