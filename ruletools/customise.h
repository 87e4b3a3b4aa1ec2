// The gene-by-gene rule editor: the rule table with a cursor frame, moved
// with the arrow keys; Space steps the marked gene off -> keep -> flip ->
// on -> off; Enter ends, leaving the cursor frame drawn.
#pragma once

#include <cstdint>

void user_if_customise_rule(int16_t chromosome);
