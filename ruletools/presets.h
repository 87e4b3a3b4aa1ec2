// The ready-made rules.
#pragma once

#include <cstdint>

void rule_preset_conway(int16_t chromosome);
void rule_preset_highlife(int16_t chromosome);
