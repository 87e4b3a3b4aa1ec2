/*
 * Opens a menu and carries out the chosen entry. Each function switches on the index that the
 * chooser returns, so the order of ENTRIES and the case numbers must change together. The caller
 * gets back whether a rule was set, or how many cells were seeded.
 */
#include "app/option_menus.h"

#include "patternui/pattern_editor.h"
#include "patternui/pattern_file.h"
#include "platform/dos.h"
#include "ruletools/customise.h"
#include "ruletools/presets.h"
#include "ruletools/rule_files.h"
#include "screen/menu.h"

namespace {

// The chooser returns only indexes of its entries, so this is reached only
// if that contract breaks.
[[noreturn]] void invalid_case(const char* operation) {
  dos_fatal_after_answer("Error in %s: Invalid case \nPress CR to exit", operation);
}

} // namespace

// Only entry 3 can give false; tessora_main then opens this menu again.
bool user_if_specify_chromosome(int16_t chromosome) {
  static const char* const ENTRIES[] = {
      "Conway's Life           ",
      "HighLife                ",
      "Customise Rule          ",
      "Load Rule from file     ",
  };
  static const int16_t ENABLED[] = {1, 1, 1, 1};
  // The 4 must match the length of both arrays.
  switch (user_if_choose_from_list("   Rule Specification Options", ENTRIES, 4, ENABLED)) {
  case 0: rule_preset_conway(chromosome); return true;
  case 1: rule_preset_highlife(chromosome); return true;
  case 2: user_if_customise_rule(chromosome); return true;
  case 3: return rule_load_from_file(chromosome);
  default: invalid_case("user_if_specify_chromosome");
  }
}

uint16_t user_if_select_starting_pattern() {
  static const char* const ENTRIES[] = {
      "Input a pattern   ",
      "Load pattern file ",
  };
  static const int16_t ENABLED[] = {1, 1};
  switch (user_if_choose_from_list("Pattern Specification Options", ENTRIES, 2, ENABLED)) {
  case 0: return static_cast<uint16_t>(user_if_input_pattern());
  // The braces end pattern_file's scope here, so that the jump to default does not cross its
  // declaration.
  case 1: {
    PatternFile pattern_file;
    return pattern_file.choose_and_load();
  }
  default: invalid_case("user_if_select_starting_pattern");
  }
}
