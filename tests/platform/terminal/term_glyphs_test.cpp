/*
 * Checks how the terminal name and the locale variables select a glyph set, and how TermNotice
 * joins separate facts into one line of limited length. The two meet in term_glyphs_notice, whose
 * text is empty for full Unicode and so would add nothing to a notice.
 */
#include "platform/terminal/term_glyphs.h"

#include <gtest/gtest.h>

#include "platform/terminal/term_notice.h"

namespace {

TEST(TermGlyphs, FromTheTerminalAndTheLocale) {
  struct Case {
    const char *term, *lc_all, *lc_ctype, *lang;
    TermGlyphs glyphs;
  };
  // An encoding other than UTF-8 outweighs the terminal: linux with ISO-8859-1 gives ascii, not
  // no_braille. The name linux counts alone or before a hyphen, so linuxish is an ordinary
  // terminal.
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, "en_GB.UTF-8", TermGlyphs::unicode},
      {"tmux-256color", nullptr, nullptr, "C.utf8", TermGlyphs::unicode},
      {"xterm", nullptr, nullptr, "de_DE.UTF-8@euro", TermGlyphs::unicode},
      {nullptr, nullptr, nullptr, "C.UTF-8", TermGlyphs::unicode},
      {"linux", nullptr, nullptr, "en_US.UTF-8", TermGlyphs::no_braille},
      {"linux-16color", nullptr, nullptr, "en_US.UTF-8", TermGlyphs::no_braille},
      {"linuxish", nullptr, nullptr, "en_US.UTF-8", TermGlyphs::unicode},
      {"linux", nullptr, nullptr, "en_US.ISO-8859-1", TermGlyphs::ascii},
      {"xterm", nullptr, nullptr, nullptr, TermGlyphs::ascii},        // the C locale
      {"xterm", "", "", "", TermGlyphs::ascii},                       // empty: unset
      {"xterm", nullptr, nullptr, "POSIX", TermGlyphs::ascii},
      {"xterm", nullptr, nullptr, "en_US.UTF-16", TermGlyphs::ascii},
      {"xterm", nullptr, nullptr, "en_US.utf-80", TermGlyphs::ascii},
      {"xterm", "C", nullptr, "en_US.UTF-8", TermGlyphs::ascii},      // LC_ALL decides
      {"xterm", "", "C.UTF-8", "C", TermGlyphs::unicode},             // then LC_CTYPE
      {"xterm", nullptr, "C", "en_US.UTF-8", TermGlyphs::ascii},
      {"xterm", nullptr, "", "en_US.UTF-8", TermGlyphs::unicode},     // then LANG
  };
  // Null means unset; it is printed as "-" because streaming a null char pointer is undefined.
  for (const Case& k : cases)
    EXPECT_EQ(term_glyphs_from_env(k.term, k.lc_all, k.lc_ctype, k.lang), k.glyphs)
        << (k.term ? k.term : "-") << " " << (k.lc_all ? k.lc_all : "-") << " "
        << (k.lc_ctype ? k.lc_ctype : "-") << " " << (k.lang ? k.lang : "-");
  EXPECT_STREQ(term_glyphs_notice(TermGlyphs::unicode), "");
}

TEST(TermNotice, FactsJoinedInOrderAndCutAtItsCapacity) {
  TermNotice notice;
  EXPECT_TRUE(notice.empty());
  notice.add("");
  EXPECT_TRUE(notice.empty());
  notice.add("one");
  notice.add("");
  notice.add("two");
  EXPECT_EQ(notice.text(), "one  |  two");
  TermNotice more;
  more.add(notice);
  // Eleven characters are already in and the separator takes five, so the x's start at the
  // seventeenth and are cut at CAPACITY.
  more.add(std::string(300, 'x'));
  EXPECT_EQ(more.text().size(), size_t(TermNotice::CAPACITY));
  EXPECT_EQ(more.text().substr(0, 17), "one  |  two  |  x");
  // A full notice drops further text, so the last character stays an x.
  more.add("lost");
  EXPECT_EQ(more.text().back(), 'x');
  notice.clear();
  EXPECT_TRUE(notice.empty());
}

} // namespace
