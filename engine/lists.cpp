#include "engine/lists.h"

#include "platform/dos.h"

namespace {

using list_detail::ActivityList;

ActivityList& list_numbered(int16_t list, const char* message) {
  engine_hand_back_state();
  if (list == UPDATE_LIST)
    return list_detail::update_list;
  if (list == CANDIDATE_LIST)
    return list_detail::candidate_list;
  // The system never passes another list number; when it does, the program
  // cannot go on with a list it does not know.
  dos_fatal_after_answer("%s\nPress any key to continue", message);
}

} // namespace

void list_clear_all() {
  engine_hand_back_state();
  list_detail::update_list.index = 0;
  list_detail::candidate_list.index = 0;
}

void list_start_new_list(int16_t list) {
  list_numbered(list, "Error in list_start_new list - 100").index = 0;
}

void list_reset_list_index(int16_t list) {
  list_numbered(list, "Error in list_reset_list_index - 100").index = 0;
}

void list_set_list_end(int16_t list) {
  ActivityList& chosen = list_numbered(list, "Error in list_set_list_end - 100");
  chosen.end = chosen.index;
}
