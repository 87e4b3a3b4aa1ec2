// Brings a terminal from one picture to the next: the escape output that
// rewrites the cells that changed and places the cursor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/term_screen.h"

enum class TermColourDepth {
  ansi16,    // the 16 colours of SGR 30-37 / 90-97 and 40-47 / 100-107
  truecolor, // 24-bit SGR 38;2 and 48;2
};

// The terminal's rendering of every colour code: its RGB value and the
// nearest of the 16 ANSI colours (in ANSI order: black, red, green, yellow,
// blue, magenta, cyan, white, then the bright ones).
struct TermColourMap {
  uint32_t rgb[TERM_COLOUR_CODES];
  uint8_t ansi[TERM_COLOUR_CODES];
};

// From the text colours and the graphics mode's default palette.
const TermColourMap& term_colour_map();

// Truecolor when COLORTERM says so ("truecolor" or "24bit").
TermColourDepth term_colour_depth_from_env(const char* colorterm);

// Appends to out the output that turns `before` into `after` on a terminal
// showing `before`. A `before` of another size (an empty one, say) stands for
// an unknown screen: the output clears it and draws everything. The cursor
// ends where `after` has it, shown or hidden. Nothing is appended when the
// two are equal.
void term_render_diff(const TermScreen& before, const TermScreen& after,
                 const TermColourMap& colours, TermColourDepth depth, std::string& out);
