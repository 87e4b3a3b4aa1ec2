#include "app/main_program.h"

#include "app/info_screens.h"
#include "app/main_menu.h"
#include "app/option_menus.h"
#include "engine/chromosome.h"
#include "platform/dos.h"
#include "screen/file_names.h"
#include "screen/view.h"

bool tessora_data_directories_usable() {
  return dos_find_first_file(PATTERNS_DIRECTORY).has_value() &&
         dos_find_first_file(RULES_DIRECTORY).has_value();
}

void tessora_main() {
  if (!tessora_data_directories_usable()) {
    screen_configuration_error();
    dos_exit(0);
  }
  screen_about();
  const int16_t chromosome = chromosome_allocate();
  chromosome_fill_off(chromosome);
  // Until a rule is chosen: a refused rule file would leave every gene
  // off, a rule nobody chose.
  while (!user_if_specify_chromosome(chromosome)) {
  }
  view_select_normal();
  main_menu(chromosome);
}
