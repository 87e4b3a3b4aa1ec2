// Colour data of the PC's display adapter.
#pragma once

#include <cstdint>

// The 16 colours of the text mode, as 0xRRGGBB.
extern const uint32_t TEXT_COLOURS[16];

// The default palette of the 256-colour mode, as 0xRRGGBB.
const uint32_t* vga_default_palette();
