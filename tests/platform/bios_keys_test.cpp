// Every key of the PC's keyboard that TESSORA reads, as the PC's BIOS
// reports it, and as each backend gives it: the key scripts of the headless
// runner, the terminal's key parser, the page's key mapping and (when it is
// built) the window's key mapping. The expected values are the PC's, written out here rather than
// taken from the platform's table, so that the table is checked too.
#include "platform/bios_keys.h"
#include "platform/headless/key_script.h"
#include "platform/terminal/key_parser.h"
#include "platform/web/web_keys.h"
#ifdef TESSORA_WINDOW_KEYS
#include "platform/window/window_keys.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string describe(Keystroke key) { return std::to_string(key.ch) + "/" + std::to_string(key.scan); }

// The keystrokes the terminal's parser makes of these bytes.
std::vector<Keystroke> term_keys(const char* bytes) {
  TermKeyParser parser;
  std::vector<Keystroke> keys;
  for (const char* byte = bytes; *byte; ++byte) {
    parser.feed(static_cast<uint8_t>(*byte));
    while (parser.pending())
      keys.push_back(parser.take());
  }
  return keys;
}

struct WindowKey {
  int sym; // an SDL_Keycode; 0 when the window is not built
  uint16_t mod;
};

// A browser's key event: its key value, with or without Ctrl.
struct WebKey {
  const char* key;
  bool ctrl;
};
#define WEB(key) WebKey{key, false}
#define WEB_CTRL(key) WebKey{key, true}

struct KeyCase {
  const char* token;        // the key script's name
  uint8_t ch, scan;         // what the PC reports
  const char* term_bytes;   // what a terminal sends; nullptr: it cannot tell the key apart
  WindowKey window;
  WebKey web;
};

#ifdef TESSORA_WINDOW_KEYS
#define WINDOW(sym, mod) WindowKey{sym, mod}
#else
#define WINDOW(sym, mod) WindowKey{0, 0}
#endif

const std::vector<KeyCase> KEYS = {
    {"ENTER", 13, 28, "\r", WINDOW(SDLK_RETURN, 0), WEB("Enter")},
    {"ESC", 27, 1, nullptr, WINDOW(SDLK_ESCAPE, 0), WEB("Escape")}, // a lone ESC waits for the timeout
    {"BKSP", 8, 14, "\x7f", WINDOW(SDLK_BACKSPACE, 0), WEB("Backspace")},
    {"TAB", 9, 15, "\t", WINDOW(SDLK_TAB, 0), WEB("Tab")},
    {"SPACE", 32, 57, " ", WINDOW(SDLK_SPACE, 0), WEB(" ")},
    {"UP", 0, 72, "\x1b[A", WINDOW(SDLK_UP, 0), WEB("ArrowUp")},
    {"DOWN", 0, 80, "\x1b[B", WINDOW(SDLK_DOWN, 0), WEB("ArrowDown")},
    {"LEFT", 0, 75, "\x1b[D", WINDOW(SDLK_LEFT, 0), WEB("ArrowLeft")},
    {"RIGHT", 0, 77, "\x1b[C", WINDOW(SDLK_RIGHT, 0), WEB("ArrowRight")},
    {"PGUP", 0, 73, "\x1b[5~", WINDOW(SDLK_PAGEUP, 0), WEB("PageUp")},
    {"PGDN", 0, 81, "\x1b[6~", WINDOW(SDLK_PAGEDOWN, 0), WEB("PageDown")},
    {"HOME", 0, 71, "\x1b[H", WINDOW(SDLK_HOME, 0), WEB("Home")},
    {"END", 0, 79, "\x1b[F", WINDOW(SDLK_END, 0), WEB("End")},
    {"INS", 0, 82, "\x1b[2~", WINDOW(SDLK_INSERT, 0), WEB("Insert")},
    {"DEL", 0, 83, "\x1b[3~", WINDOW(SDLK_DELETE, 0), WEB("Delete")},
    {"F1", 0, 59, "\x1bOP", WINDOW(SDLK_F1, 0), WEB("F1")},
    {"F2", 0, 60, "\x1bOQ", WINDOW(SDLK_F2, 0), WEB("F2")},
    {"F3", 0, 61, "\x1bOR", WINDOW(SDLK_F3, 0), WEB("F3")},
    {"F4", 0, 62, "\x1bOS", WINDOW(SDLK_F4, 0), WEB("F4")},
    {"F5", 0, 63, "\x1b[15~", WINDOW(SDLK_F5, 0), WEB("F5")},
    {"F6", 0, 64, "\x1b[17~", WINDOW(SDLK_F6, 0), WEB("F6")},
    {"F7", 0, 65, "\x1b[18~", WINDOW(SDLK_F7, 0), WEB("F7")},
    {"F8", 0, 66, "\x1b[19~", WINDOW(SDLK_F8, 0), WEB("F8")},
    {"F9", 0, 67, "\x1b[20~", WINDOW(SDLK_F9, 0), WEB("F9")},
    {"F10", 0, 68, "\x1b[21~", WINDOW(SDLK_F10, 0), WEB("F10")},
    {"F11", 0, 133, "\x1b[23~", WINDOW(SDLK_F11, 0), WEB("F11")},
    {"F12", 0, 134, "\x1b[24~", WINDOW(SDLK_F12, 0), WEB("F12")},
    // Ctrl with a letter: the control character with the letter key's scan
    // code. A terminal sends Ctrl+H, I, J and M as Backspace, Tab and Enter.
    {"CTRL-A", 1, 30, "\x01", WINDOW(SDLK_a, KMOD_LCTRL), WEB_CTRL("a")},
    {"CTRL-B", 2, 48, "\x02", WINDOW(SDLK_b, KMOD_LCTRL), WEB_CTRL("b")},
    {"CTRL-C", 3, 46, "\x03", WINDOW(SDLK_c, KMOD_LCTRL), WEB_CTRL("c")},
    {"CTRL-D", 4, 32, "\x04", WINDOW(SDLK_d, KMOD_LCTRL), WEB_CTRL("d")},
    {"CTRL-E", 5, 18, "\x05", WINDOW(SDLK_e, KMOD_LCTRL), WEB_CTRL("e")},
    {"CTRL-F", 6, 33, "\x06", WINDOW(SDLK_f, KMOD_LCTRL), WEB_CTRL("f")},
    {"CTRL-G", 7, 34, "\x07", WINDOW(SDLK_g, KMOD_LCTRL), WEB_CTRL("g")},
    {"CTRL-H", 8, 35, nullptr, WINDOW(SDLK_h, KMOD_LCTRL), WEB_CTRL("h")},
    {"CTRL-I", 9, 23, nullptr, WINDOW(SDLK_i, KMOD_LCTRL), WEB_CTRL("i")},
    {"CTRL-J", 10, 36, nullptr, WINDOW(SDLK_j, KMOD_LCTRL), WEB_CTRL("j")},
    {"CTRL-K", 11, 37, "\x0b", WINDOW(SDLK_k, KMOD_LCTRL), WEB_CTRL("k")},
    {"CTRL-L", 12, 38, "\x0c", WINDOW(SDLK_l, KMOD_LCTRL), WEB_CTRL("l")},
    {"CTRL-M", 13, 50, nullptr, WINDOW(SDLK_m, KMOD_LCTRL), WEB_CTRL("m")},
    {"CTRL-N", 14, 49, "\x0e", WINDOW(SDLK_n, KMOD_LCTRL), WEB_CTRL("n")},
    {"CTRL-O", 15, 24, "\x0f", WINDOW(SDLK_o, KMOD_LCTRL), WEB_CTRL("o")},
    {"CTRL-P", 16, 25, "\x10", WINDOW(SDLK_p, KMOD_LCTRL), WEB_CTRL("P")},
    {"CTRL-Q", 17, 16, "\x11", WINDOW(SDLK_q, KMOD_RCTRL), WEB_CTRL("Q")},
    {"CTRL-R", 18, 19, "\x12", WINDOW(SDLK_r, KMOD_LCTRL), WEB_CTRL("r")},
    {"CTRL-S", 19, 31, "\x13", WINDOW(SDLK_s, KMOD_LCTRL), WEB_CTRL("s")},
    {"CTRL-T", 20, 20, "\x14", WINDOW(SDLK_t, KMOD_LCTRL), WEB_CTRL("t")},
    {"CTRL-U", 21, 22, "\x15", WINDOW(SDLK_u, KMOD_LCTRL), WEB_CTRL("u")},
    {"CTRL-V", 22, 47, "\x16", WINDOW(SDLK_v, KMOD_LCTRL), WEB_CTRL("v")},
    {"CTRL-W", 23, 17, "\x17", WINDOW(SDLK_w, KMOD_LCTRL), WEB_CTRL("w")},
    {"CTRL-X", 24, 45, "\x18", WINDOW(SDLK_x, KMOD_LCTRL), WEB_CTRL("x")},
    {"CTRL-Y", 25, 21, "\x19", WINDOW(SDLK_y, KMOD_LCTRL), WEB_CTRL("y")},
    {"CTRL-Z", 26, 44, "\x1a", WINDOW(SDLK_z, KMOD_LCTRL), WEB_CTRL("z")},
};

TEST(BiosKeys, TheKeyScriptsGiveWhatThePcGives) {
  for (const KeyCase& c : KEYS) {
    std::vector<ScriptStep> steps;
    ASSERT_FALSE(key_script_parse(c.token, KeyScriptComments::NONE, steps)) << c.token;
    ASSERT_EQ(steps.size(), 1u) << c.token;
    EXPECT_EQ(describe(std::get<Keystroke>(steps[0])), describe({c.ch, c.scan})) << c.token;
  }
}

TEST(BiosKeys, TheTerminalGivesWhatThePcGives) {
  for (const KeyCase& c : KEYS) {
    if (!c.term_bytes)
      continue;
    const std::vector<Keystroke> keys = term_keys(c.term_bytes);
    ASSERT_EQ(keys.size(), 1u) << c.token;
    EXPECT_EQ(describe(keys[0]), describe({c.ch, c.scan})) << c.token;
  }
  // Esc is a lone ESC byte with nothing after it in time.
  TermKeyParser parser;
  parser.feed(27);
  parser.timeout();
  ASSERT_TRUE(parser.pending());
  EXPECT_EQ(describe(parser.take()), "27/1");
}

#ifdef TESSORA_WINDOW_KEYS
TEST(BiosKeys, TheWindowGivesWhatThePcGives) {
  for (const KeyCase& c : KEYS) {
    const KeydownStroke stroke = window_keydown_stroke(c.window.sym, c.window.mod);
    ASSERT_TRUE(stroke.present) << c.token;
    EXPECT_EQ(describe(stroke.key), describe({c.ch, c.scan})) << c.token;
  }
}
#endif

TEST(BiosKeys, ThePageGivesWhatThePcGives) {
  for (const KeyCase& c : KEYS) {
    const auto stroke = web_key_stroke(c.web.key, c.web.ctrl, false);
    ASSERT_TRUE(stroke) << c.token;
    EXPECT_EQ(describe(*stroke), describe({c.ch, c.scan})) << c.token;
  }
}

// Typed characters come as their code page 437 byte with scan code 0 from
// every backend (the key script's single characters, the terminal's bytes and
// UTF-8, the page's key values, the window's text input).
TEST(BiosKeys, TypedCharactersAgreeEverywhere) {
  const std::pair<const char*, uint8_t> TYPED[] = {{"a", 'a'}, {"Z", 'Z'}, {"7", '7'}, {"~", '~'},
                                                   {"\xc3\xa9", 0x82}, {"\xc2\xa3", 0x9c}};
  for (const auto& [utf8, byte] : TYPED) {
    const std::string want = describe({byte, 0});
    std::vector<ScriptStep> steps;
    ASSERT_FALSE(key_script_parse(utf8, KeyScriptComments::NONE, steps)) << utf8;
    ASSERT_EQ(steps.size(), 1u) << utf8;
    EXPECT_EQ(describe(std::get<Keystroke>(steps[0])), want) << utf8;

    const std::vector<Keystroke> keys = term_keys(utf8);
    ASSERT_EQ(keys.size(), 1u) << utf8;
    EXPECT_EQ(describe(keys[0]), want) << utf8;

    const auto typed = web_key_stroke(utf8, false, false);
    ASSERT_TRUE(typed) << utf8;
    EXPECT_EQ(describe(*typed), want) << utf8;

#ifdef TESSORA_WINDOW_KEYS
    Keystroke text[4];
    ASSERT_EQ(window_text_strokes(utf8, text, 4), 1) << utf8;
    EXPECT_EQ(describe(text[0]), want) << utf8;
#endif
  }
}

} // namespace
