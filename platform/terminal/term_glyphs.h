// Which characters the terminal can show, as far as its environment tells.
#pragma once

enum class TermGlyphs {
  unicode,    // UTF-8, braille patterns and block elements included
  no_braille, // UTF-8, but the console's fonts have no braille patterns
  ascii,      // the locale is not UTF-8: anything else would be mojibake
};

// From TERM and the locale variables (LC_ALL before LC_CTYPE before LANG,
// the first one set and not empty deciding; none: the C locale). Any may be
// null. The Linux console (TERM "linux" or "linux-...") loads fonts of at
// most 512 glyphs, which have the PC's block characters but no braille.
TermGlyphs term_glyphs_from_env(const char* term, const char* lc_all, const char* lc_ctype,
                                const char* lang);

// The notice fact that says what is missing; empty for unicode.
const char* term_glyphs_notice(TermGlyphs glyphs);
