/*
 * Runs script texts through key_script_parse and compares the steps it appends, or the error it
 * returns, with tables of expected results. Valid scripts go through parse, which reports an
 * unexpected error and turns each step into text with describe, so a table row is a script beside
 * a list of strings. Scripts that must fail, and the test of appending, call key_script_parse
 * directly, since there the contents of the vector before the call matter.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step as text, so that a table of cases reads and fails legibly.
std::string describe(const ScriptStep& step) {
  if (const auto* idle = std::get_if<ScriptIdle>(&step))
    return "idle " + std::to_string(idle->polls);
  if (const auto* mouse = std::get_if<MouseEvent>(&step)) {
    // Indexed by the enumerator's value, so the order here must follow that of MouseAction.
    static constexpr const char* ACTIONS[] = {"press", "release", "move", "wheel"};
    std::string text = ACTIONS[static_cast<int>(mouse->action)];
    // A move or wheel step shows no button, so the tables do not check the one it carries.
    if (mouse->action == MouseAction::PRESS || mouse->action == MouseAction::RELEASE)
      text += " b" + std::to_string(mouse->button);
    if (mouse->action == MouseAction::PRESS)
      text += " x" + std::to_string(mouse->clicks);
    if (mouse->action == MouseAction::WHEEL)
      text += " " + std::to_string(mouse->wheel);
    return text + " @" + std::to_string(mouse->x) + "," + std::to_string(mouse->y);
  }
  const Keystroke key = std::get<Keystroke>(step);
  // Both are printed as numbers: ENTER reads "13/28", and a plain character has scan code 0, as in
  // "97/0" for a.
  return std::to_string(key.ch) + "/" + std::to_string(key.scan);
}

std::vector<std::string> parse(const std::string& text, KeyScriptComments comments) {
  std::vector<ScriptStep> steps;
  const auto error = key_script_parse(text, comments, steps);
  // ASSERT_FALSE cannot be used in a function that returns a value, so after an error the steps
  // are still described and compared.
  EXPECT_FALSE(error) << text << ": " << error.value_or("");
  std::vector<std::string> out;
  for (const ScriptStep& step : steps)
    out.push_back(describe(step));
  return out;
}

struct TokenCase {
  const char* text;
  std::vector<std::string> steps;
};

TEST(KeyScript, TokensGiveTheirKeystrokes) {
  // Words match in any case, but a single character keeps its own. Quotes give one keystroke per
  // character and may hold the other kind of quote: 'x"y' gives 120, 34, 121. Characters beyond
  // ASCII become their code page 437 bytes, such as 130 for é. 4294967295 is the largest idle
  // count; one more is an error.
  const TokenCase cases[] = {
      {"ENTER ESC BKSP TAB SPACE", {"13/28", "27/1", "8/14", "9/15", "32/57"}},
      {"UP DOWN LEFT RIGHT PGUP PGDN", {"0/72", "0/80", "0/75", "0/77", "0/73", "0/81"}},
      {"HOME END INS DEL", {"0/71", "0/79", "0/82", "0/83"}},
      {"F1 F10 F11 F12", {"0/59", "0/68", "0/133", "0/134"}},
      {"CTRL-A CTRL-Q CTRL-Z", {"1/30", "17/16", "26/44"}},
      {"enter Esc pGdN f5 ctrl-c Idle:2", {"13/28", "27/1", "0/81", "0/63", "3/46", "idle 2"}},
      {"a Z 7 - ? #", {"97/0", "90/0", "55/0", "45/0", "63/0", "35/0"}},
      {"é ░ ☺", {"130/0", "176/0", "1/0"}},
      {"\"Hi there\" 'x\"y' \"\" ''", {"72/0", "105/0", "32/0", "116/0", "104/0", "101/0",
                                        "114/0", "101/0", "120/0", "34/0", "121/0"}},
      {"\"#not a comment\"", {"35/0", "110/0", "111/0", "116/0", "32/0", "97/0", "32/0", "99/0",
                              "111/0", "109/0", "109/0", "101/0", "110/0", "116/0"}},
      {"IDLE:0 IDLE:007 IDLE:4294967295", {"idle 0", "idle 7", "idle 4294967295"}},
      {"  \t\n ENTER\r\n", {"13/28"}},
      {"", {}},
  };
  for (const TokenCase& c : cases)
    EXPECT_EQ(parse(c.text, KeyScriptComments::NONE), c.steps) << c.text;
}

TEST(KeyScript, MouseTokensGiveTheirEventsAndIgnorePointsOutsideThePicture) {
  // One token unfolds into several events: DCLICK gives two press and release pairs, the second
  // press counted as click 2. The last point inside is 639,399. A drag with just one end outside
  // is dropped whole, so no press is left without its release.
  const TokenCase cases[] = {
      {"CLICK:0,0 rclick:639,399", {"press b1 x1 @0,0", "release b1 @0,0", "press b2 x1 @639,399", "release b2 @639,399"}},
      {"DCLICK:10,20", {"press b1 x1 @10,20", "release b1 @10,20", "press b1 x2 @10,20", "release b1 @10,20"}},
      {"DRAG:1,2:300,200", {"press b1 x1 @1,2", "move @300,200", "release b1 @300,200"}},
      {"RDRAG:5,5:5,6", {"press b2 x1 @5,5", "move @5,6", "release b2 @5,6"}},
      {"WHEEL:3@100,100 Wheel:-127@0,399", {"wheel 3 @100,100", "wheel -127 @0,399"}},
      // Outside the picture: nothing, and the tokens round it stay.
      {"ENTER CLICK:640,0 CLICK:0,400 CLICK:-1,5 DRAG:1,1:700,1 WHEEL:1@0,-3 ESC", {"13/28", "27/1"}},
  };
  for (const TokenCase& c : cases)
    EXPECT_EQ(parse(c.text, KeyScriptComments::NONE), c.steps) << c.text;
}

TEST(KeyScript, CommentsRunToTheEndOfTheLineInKeysFiles) {
  // The # also cuts a token it touches, so DOWN#LEFT gives DOWN alone, while a quoted '#' stays a
  // keystroke (35).
  EXPECT_EQ(parse("ENTER # ESC UP\nDOWN#LEFT\n# whole line\n'#' ESC", KeyScriptComments::ALLOWED),
            (std::vector<std::string>{"13/28", "0/80", "35/0", "27/1"}));
  EXPECT_EQ(parse("# only a comment", KeyScriptComments::ALLOWED), std::vector<std::string>{});
}

struct ErrorCase {
  const char* text;
  const char* names; // the message must quote this token
};

TEST(KeyScript, ErrorsNameTheTokenAndAppendNothing) {
  // The message puts quotes round the token as written, so an unclosed "abc appears with two
  // opening quotes. An unclosed quote ends at the line break: only 'abc is named, not def.
  // CLICK:100000,1 is an error, unlike CLICK:640,0, which is merely ignored.
  const ErrorCase cases[] = {
      {"ENTER FOO ESC", "\"FOO\""},
      {"F0", "\"F0\""},
      {"F13", "\"F13\""},
      {"CTRL-1", "\"CTRL-1\""},
      {"CTRL-AB", "\"CTRL-AB\""},
      {"ab", "\"ab\""},
      {"IDLE:", "\"IDLE:\""},
      {"IDLE:-1", "\"IDLE:-1\""},
      {"IDLE:+1", "\"IDLE:+1\""},
      {"IDLE:1x", "\"IDLE:1x\""},
      {"IDLE:4294967296", "\"IDLE:4294967296\""},
      {"IDLE:99999999999999999999999", "\"IDLE:99999999999999999999999\""},
      {"\"abc", "\"\"abc\""},
      {"'abc\ndef'", "\"'abc\""},
      {"'", "\"'\""},
      {"\"ab\"cd", "\"\"ab\"cd\""},
      {"€", "\"€\""},
      {"\"a€\"", "\"\"a€\"\""},
      {"\xff", "\"\xff\""},
      {"\"\xe2\x82\"", "\"\"\xe2\x82\"\""},
      {"\xc0\xaf", "\"\xc0\xaf\""},
      {"CLICK:", "\"CLICK:\""},
      {"CLICK:1", "\"CLICK:1\""},
      {"CLICK:1,", "\"CLICK:1,\""},
      {"CLICK:1,2,3", "\"CLICK:1,2,3\""},
      {"CLICK:a,b", "\"CLICK:a,b\""},
      {"CLICK:+1,2", "\"CLICK:+1,2\""},
      {"CLICK:100000,1", "\"CLICK:100000,1\""},
      {"DCLICK:1,2:3,4", "\"DCLICK:1,2:3,4\""},
      {"DRAG:1,2", "\"DRAG:1,2\""},
      {"RDRAG:1,2:3", "\"RDRAG:1,2:3\""},
      {"WHEEL:1", "\"WHEEL:1\""},
      {"WHEEL:@1,2", "\"WHEEL:@1,2\""},
      {"WHEEL:0@1,2", "\"WHEEL:0@1,2\""},
      {"WHEEL:128@1,2", "\"WHEEL:128@1,2\""},
      {"CLICKS:1,2", "\"CLICKS:1,2\""},
  };
  for (const ErrorCase& c : cases) {
    // The step already there must be the only one afterwards, even for "ENTER FOO ESC", where a
    // valid token comes before the bad one.
    std::vector<ScriptStep> steps = {Keystroke{1, 2}};
    const auto error = key_script_parse(c.text, KeyScriptComments::NONE, steps);
    ASSERT_TRUE(error) << c.text;
    EXPECT_NE(error->find(c.names), std::string::npos) << *error;
    EXPECT_EQ(steps.size(), 1u) << c.text;
  }
}

TEST(KeyScript, StepsAreAppendedToThoseGivenBefore) {
  std::vector<ScriptStep> steps;
  ASSERT_FALSE(key_script_parse("ENTER", KeyScriptComments::NONE, steps));
  ASSERT_FALSE(key_script_parse("IDLE:3 # ESC", KeyScriptComments::ALLOWED, steps));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(describe(steps[0]), "13/28");
  EXPECT_EQ(describe(steps[1]), "idle 3");
}

} // namespace
