// The vertical menu chooser of the text screens.
#pragma once

#include <cstdint>

constexpr int16_t MENU_MAX_ITEMS = 15;

// Shows title and items on a blue screen and lets Up and Down move between
// the enabled items (a flag of exactly 1), wrapping at either end; returns
// the index of the item current when Enter is pressed. More than
// MENU_MAX_ITEMS items is fatal (status 1). The attribute is left as the last
// item printed set it, on red.
int16_t user_if_choose_from_list(const char* title, const char* const* items, int16_t count,
                                 const int16_t* enabled);
