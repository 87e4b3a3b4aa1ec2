#include "app/save_rule.h"

#include <cstring>

#include "platform/console.h"
#include "platform/dos.h"
#include "ruletools/rule_files.h"
#include "screen/console_ops.h"

namespace {

constexpr int RULE_NAME_CHARS = 12;

} // namespace

bool rule_name_is_safe(const char* name) {
  return name[0] != '.' && std::strchr(name, '/') == nullptr;
}

void user_if_save_rule(int16_t chromosome) {
  console_window(1, 1, CONSOLE_TEXT_COLUMNS, CONSOLE_LINES);
  // Only the foreground changes: the prompt stands on the red that the menu
  // chooser left as background.
  console_text_colour(15);
  screen_goto(19, 24);
  console_print("Enter filename for rule: ");
  char name[RULE_NAME_CHARS + 1];
  dos_read_word(name, RULE_NAME_CHARS);
  if (!rule_name_is_safe(name)) {
    screen_refuse("Not saved: no \"/\" or leading \".\" allowed. Press a key");
    return;
  }
  rule_file_write(chromosome, name);
}
