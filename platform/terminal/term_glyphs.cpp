/*
 * Settles the character set from the environment: one locale string is picked and searched for a
 * UTF-8 codeset, and only if it has one is TERM consulted, so a Linux console without a UTF-8
 * locale counts as ASCII.
 */
#include "platform/terminal/term_glyphs.h"

#include <cctype>
#include <cstring>

namespace {

bool set(const char* value) { return value && *value; }

// "en_GB.UTF-8", "C.utf8", "de_DE.UTF-8@euro": the codeset is spelled
// either way, in either case.
bool names_utf8(const char* locale) {
  for (const char* p = locale; *p; ++p) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (lower(p[0]) == 'u' && lower(p[1]) == 't' && lower(p[2]) == 'f') {
      const char* digit = p[3] == '-' ? p + 4 : p + 3;
      // A further digit makes it another name: "utf8" and "UTF-8@euro" pass, "utf-80" does not.
      if (digit[0] == '8' && !std::isdigit(static_cast<unsigned char>(digit[1])))
        return true;
    }
  }
  return false;
}

} // namespace

TermGlyphs term_glyphs_from_env(const char* term, const char* lc_all, const char* lc_ctype,
                                const char* lang) {
  // An LC_ALL of "C" wins over a UTF-8 LANG, while an empty LC_ALL is passed over.
  const char* locale = set(lc_all) ? lc_all : set(lc_ctype) ? lc_ctype : set(lang) ? lang : "C";
  if (!names_utf8(locale))
    return TermGlyphs::ascii;
  if (set(term) && (std::strcmp(term, "linux") == 0 || std::strncmp(term, "linux-", 6) == 0))
    return TermGlyphs::no_braille;
  return TermGlyphs::unicode;
}

const char* term_glyphs_notice(TermGlyphs glyphs) {
  switch (glyphs) {
  case TermGlyphs::no_braille: return "No braille on the Linux console";
  case TermGlyphs::ascii: return "ASCII only: the locale is not UTF-8";
  case TermGlyphs::unicode: break;
  }
  return "";
}
