// Main menu's Save Rule: asks for a rule name and writes the rule file.
#pragma once

#include <cstdint>

void user_if_save_rule(int16_t chromosome);

// A name that stays a plain file name inside the rules directory: no "/"
// (no other directory) and no leading "." (no "..", no hidden file such as
// the temporary of a save).
bool rule_name_is_safe(const char* name);
