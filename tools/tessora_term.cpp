// tessora-term: TESSORA in the terminal it is started from.
#include "app/main_program.h"
#include "platform/terminal/terminal_backend.h"

int main() { return run_in_terminal(tessora_main); }
