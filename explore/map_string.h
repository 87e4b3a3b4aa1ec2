// A rule's MAP string: "MAP" and the 512 next states of every 3 x 3 block
// (NW 256, N 128, NE 64, W 32, cell 16, E 8, SW 4, S 2, SE 1), six to a
// base64 character, first block first. A dead cell with no live neighbour
// is never decided, so it stays dead whatever gene 0 says.
#pragma once

#include <string>

#include "explore/families.h"

std::string map_string(const Genes& genes);
