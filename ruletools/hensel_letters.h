// The letters of isotropic non-totalistic rule notation: for each number of
// live neighbours, one letter per arrangement of them up to rotation and
// reflection.
#pragma once

#include <string_view>

#include "ruletools/birth_survival.h"

// The letters of `count` (0..8) live neighbours, in the notation's own
// order ("cekain" for two); none for 0 and 8.
std::string_view hensel_letters(int count);

// The neighbourhoods with `count` live neighbours that `letter` names; none
// when it names none.
NeighbourhoodSet hensel_arrangements(int count, char letter);

// The neighbourhood after a quarter turn clockwise, and in a mirror.
int neighbourhood_turned(int gene);
int neighbourhood_mirrored(int gene);
