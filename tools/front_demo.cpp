/*
 * Tests whether the data directories can be used and prints the hint naming the demo directory;
 * neither function consults the other.
 */
#include "tools/front_demo.h"

#include <string>

#include "app/main_program.h"
#include "platform/front/tool_message.h"

bool front_demo_missing() { return !tessora_data_directories_usable(); }

void front_demo_note(const char* name) {
  tool_message(name, std::string("no rules/ and patterns/ with files here; the demo directory is ") + TESSORA_DEMO_DIR +
                         " (or run ./scripts/run.sh)");
}
