/*
 * Checks how TermKeyParser turns a terminal's bytes into keystrokes: what each sequence yields,
 * what is dropped, and when the parser waits for more. The parse helper drives it through feed,
 * pending and take, and the table test gives each row of CASES a fresh parser. The tests of
 * splitting and of the timeout keep one parser across calls instead, because the state left by an
 * unfinished sequence is what they examine. Comparison and print operators for Keystroke let
 * GoogleTest compare and show whole lists of keys.
 */
#include "platform/bios_keys.h"
#include "platform/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Both operators stand outside the unnamed namespace so that argument-dependent lookup finds them
// from within std::vector's comparison and GoogleTest's printer.
bool operator==(Keystroke a, Keystroke b) { return a.ch == b.ch && a.scan == b.scan; }
std::ostream& operator<<(std::ostream& os, Keystroke k) {
  // Without the casts a uint8_t would be streamed as a raw character, and a zero or control byte
  // would be unreadable in a failure message.
  return os << "{" << int(k.ch) << "," << int(k.scan) << "}";
}

namespace {

// A plain character is expected with scan code 0, so chr('a') is {97, 0}. Codes above 127, such as
// 0x82 for e acute, are passed as int and cut to a byte here.
Keystroke chr(int ch) { return {uint8_t(ch), 0}; }
using namespace bios_key;
const Keystroke BKSP = BACKSPACE;
Keystroke f(int n) { return bios_function_key(n); }
// The index counts from zero: 'q' - 'a' is 16, while the byte a terminal sends for Ctrl+Q is 0x11,
// 17.
Keystroke ctrl(char letter) { return bios_ctrl_letter(letter - 'a'); }

// Feeds as a backend does: a byte only when no keystroke waits to be taken.
std::vector<Keystroke> parse(TermKeyParser& parser, const std::string& bytes) {
  std::vector<Keystroke> keys;
  for (unsigned char b : bytes) {
    EXPECT_FALSE(parser.pending());
    parser.feed(b);
    // A loop, as one byte can complete two keys: after Esc, the byte 'x' releases both ESC and
    // 'x'. Draining here is also what makes the check before the next feed hold.
    while (parser.pending())
      keys.push_back(parser.take());
  }
  // Holds only finished keys. Whatever is unfinished stays in the caller's parser, so a second
  // call carries on from there.
  return keys;
}

// One row of the table. An empty key list means the bytes must vanish without a keystroke; bytes
// is a std::string so that it can hold a NUL, which a C string literal would end at.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<Keystroke> keys;
};

// Every sequence is followed by "z", which must come out on its own: a
// sequence is consumed whole, known or not, and leaves the parser ready.
const std::vector<Case> CASES = {
    // xterm, normal cursor mode
    {"xterm up", "\x1b[A", {UP}},
    {"xterm down", "\x1b[B", {DOWN}},
    {"xterm right", "\x1b[C", {RIGHT}},
    {"xterm left", "\x1b[D", {LEFT}},
    {"xterm home", "\x1b[H", {HOME}},
    {"xterm end", "\x1b[F", {END}},
    {"insert", "\x1b[2~", {INS}},
    {"delete", "\x1b[3~", {DEL}},
    {"page up", "\x1b[5~", {PGUP}},
    {"page down", "\x1b[6~", {PGDN}},
    {"xterm F5", "\x1b[15~", {f(5)}},
    {"xterm F6", "\x1b[17~", {f(6)}},
    {"xterm F9", "\x1b[20~", {f(9)}},
    {"xterm F10", "\x1b[21~", {f(10)}},
    {"F11", "\x1b[23~", {f(11)}},
    {"F12", "\x1b[24~", {f(12)}},
    {"modifier ignored on arrow", "\x1b[1;5A", {UP}},
    {"modifier ignored on page down", "\x1b[6;2~", {PGDN}},
    {"xterm shifted F1", "\x1b[1;2P", {f(1)}},
    // VT100 application mode (SS3)
    {"ss3 up", "\x1bOA", {UP}},
    {"ss3 down", "\x1bOB", {DOWN}},
    {"ss3 right", "\x1bOC", {RIGHT}},
    {"ss3 left", "\x1bOD", {LEFT}},
    {"ss3 home", "\x1bOH", {HOME}},
    {"ss3 end", "\x1bOF", {END}},
    {"ss3 F1", "\x1bOP", {f(1)}},
    {"ss3 F2", "\x1bOQ", {f(2)}},
    {"ss3 F3", "\x1bOR", {f(3)}},
    {"ss3 F4", "\x1bOS", {f(4)}},
    {"keypad enter", "\x1bOM", {ENTER}},
    // tmux (TERM=screen) and rxvt
    {"tmux home", "\x1b[1~", {HOME}},
    {"tmux end", "\x1b[4~", {END}},
    {"rxvt home", "\x1b[7~", {HOME}},
    {"rxvt end", "\x1b[8~", {END}},
    {"rxvt F1", "\x1b[11~", {f(1)}},
    {"rxvt F4", "\x1b[14~", {f(4)}},
    {"rxvt ctrl insert", "\x1b[2^", {INS}},
    // Linux console
    {"linux F1", "\x1b[[A", {f(1)}},
    {"linux F3", "\x1b[[C", {f(3)}},
    {"linux F5", "\x1b[[E", {f(5)}},
    // single bytes
    {"carriage return", "\r", {ENTER}},
    {"line feed", "\n", {ENTER}},
    {"delete byte is backspace", "\x7f", {BKSP}},
    {"backspace byte", "\b", {BKSP}},
    {"tab", "\t", {TAB}},
    {"space", " ", {SPACE}},
    {"letter", "a", {chr('a')}},
    {"ctrl+q reaches the program", "\x11", {ctrl('q')}},
    {"ctrl+s reaches the program", "\x13", {ctrl('s')}},
    {"ctrl+p", "\x10", {ctrl('p')}},
    {"nul dropped", std::string(1, '\0'), {}},
    // Esc before other input
    {"esc then a sequence", "\x1b\x1b[A", {ESC, UP}},
    {"esc then a letter", "\x1b" "x", {ESC, chr('x')}},
    // UTF-8
    {"e acute", "\xc3\xa9", {chr(0x82)}},
    {"u umlaut", "\xc3\xbc", {chr(0x81)}},
    {"pound sign", "\xc2\xa3", {chr(0x9c)}},
    {"light shade", "\xe2\x96\x91", {chr(0xb0)}},
    {"euro sign has no byte", "\xe2\x82\xac", {}},
    {"smiling face is no key", "\xe2\x98\xba", {}},
    {"emoji has no byte", "\xf0\x9f\x98\x80", {}},
    {"overlong slash", "\xc0\xaf", {}},
    {"overlong three bytes", "\xe0\x80\x80", {}},
    {"e acute overlong in three bytes", "\xe0\x83\xa9", {}},
    {"e acute overlong in four bytes", "\xf0\x80\x83\xa9", {}},
    {"light shade overlong in four bytes", "\xf0\x82\x96\x91", {}},
    {"surrogate", "\xed\xa0\x80", {}},
    {"cut short by ascii", "\xc3" "a", {chr('a')}},
    // unknown sequences, dropped whole
    {"unknown tilde number", "\x1b[99~", {}},
    {"device attributes reply", "\x1b[?1;2c", {}},
    {"bracketed paste start", "\x1b[200~", {}},
    {"shift tab", "\x1b[Z", {}},
    {"unknown ss3", "\x1bOx", {}},
    {"unknown linux console key", "\x1b[[Z", {}},
    {"intermediate byte", "\x1b[1 q", {}},
    {"overlong sequence", "\x1b[" + std::string(40, '1') + "~", {}},
    {"sequence cut by a control byte", "\x1b[1\r", {ENTER}},
};

TEST(TermKeyParser, TableOfSequences) {
  for (const Case& c : CASES) {
    TermKeyParser parser;
    std::vector<Keystroke> expected = c.keys;
    // For "\x1b[A" the list becomes UP, 'z'; for a dropped sequence it is 'z' alone. A parser that
    // gave up too early would leak the sequence's tail as characters, and one that ran on too long
    // would swallow the 'z'.
    expected.push_back(chr('z'));
    EXPECT_EQ(parse(parser, c.bytes + "z"), expected) << c.what;
    EXPECT_FALSE(parser.awaiting_more()) << c.what;
  }
}

TEST(TermKeyParser, SequenceSplitAcrossReadsWaitsForItsEnd) {
  for (const char* seq : {"\x1b[5~", "\x1bOP", "\x1b[[B", "\x1b[1;5D", "\xe2\x96\x91"}) {
    std::string bytes = seq;
    // Tries each split that leaves both parts non-empty: the four bytes of "\x1b[5~" are cut after
    // 1, 2 and 3. The first part must yield nothing yet report awaiting_more, and the second must
    // then give the same keys as the unsplit bytes.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      TermKeyParser whole, split;
      std::vector<Keystroke> expected = parse(whole, bytes);
      EXPECT_TRUE(parse(split, bytes.substr(0, cut)).empty()) << seq << " cut " << cut;
      EXPECT_TRUE(split.awaiting_more());
      EXPECT_EQ(parse(split, bytes.substr(cut)), expected) << seq << " cut " << cut;
    }
  }
}

// An unfinished sequence ends in one of two ways: Esc alone or with one introducer byte becomes
// the keys that were typed, while anything longer, or part of a UTF-8 character, is discarded.
TEST(TermKeyParser, TimeoutEndsWhatIsUnfinished) {
  struct TimeoutCase {
    std::string bytes;
    std::vector<Keystroke> keys;
  };
  const TimeoutCase cases[] = {
      {"\x1b", {ESC}},                     // the lone Esc
      {"\x1b[", {ESC, chr('[')}},          // Esc typed just before '['
      {"\x1bO", {ESC, chr('O')}},
      {"\x1b[1;", {}},                     // half a sequence: dropped
      {"\x1b[[", {}},
      {"\xe2\x96", {}},                    // half a character: dropped
  };
  for (const TimeoutCase& c : cases) {
    TermKeyParser parser;
    EXPECT_TRUE(parse(parser, c.bytes).empty());
    // Fatal, since timeout() would otherwise be tried on a parser with nothing unfinished.
    ASSERT_TRUE(parser.awaiting_more());
    parser.timeout();
    std::vector<Keystroke> keys;
    while (parser.pending())
      keys.push_back(parser.take());
    EXPECT_EQ(keys, c.keys) << "after " << c.bytes.size() << " bytes";
    EXPECT_FALSE(parser.awaiting_more());
    // The same parser must start afresh: if "\x1b[1;" were still held, this sequence would not
    // come out as DOWN alone.
    EXPECT_EQ(parse(parser, "\x1b[B"), std::vector<Keystroke>{DOWN});
  }
}

// Esc is a key and also the first byte of the longer sequences, so the parser can't decide yet: it
// reports awaiting_more but has no key pending.
TEST(TermKeyParser, LoneEscWaitsForTheTimeout) {
  TermKeyParser parser;
  EXPECT_TRUE(parse(parser, "\x1b").empty());
  EXPECT_TRUE(parser.awaiting_more());
  EXPECT_FALSE(parser.pending());
}

TEST(TermKeyParser, KeysWaitInTheParserUntilTaken) {
  TermKeyParser parser;
  parser.feed(0x1b);
  // Feeding again without a take is allowed here because the lone Esc left nothing pending. This
  // byte settles it, and both keys then queue in typing order.
  parser.feed('q');
  ASSERT_TRUE(parser.pending());
  EXPECT_EQ(parser.take(), ESC);
  ASSERT_TRUE(parser.pending());
  EXPECT_EQ(parser.take(), chr('q'));
  EXPECT_FALSE(parser.pending());
}

} // namespace
