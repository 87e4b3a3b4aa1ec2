// The rule editor driven by key scripts on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/chromosome.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "ruletools/customise.h"
#include "ruletools/presets.h"
#include "ruletools/rule_display.h"
#include "tests/support/headless_run.h"
#include "table_model.h"

namespace {

using table_model::centre;
using table_model::pixel;

constexpr int FINISHED = 0; // the editor returned after Enter
constexpr int WAITING = HEADLESS_KEYS_EXHAUSTED;

void edit_chromosome_0() { user_if_customise_rule(0); }

int run_editor(const std::string& keys) { return run_headless(edit_chromosome_0, keys); }

std::string repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key + " ";
  return keys;
}

// The 32 pixels of the 9 x 9 outline around a position's block centre.
std::vector<uint8_t> outline(int p) {
  const table_model::Point c = centre(p);
  std::vector<uint8_t> pixels;
  for (int d = -4; d <= 4; ++d) {
    pixels.push_back(pixel(c.x + d, c.y - 4));
    pixels.push_back(pixel(c.x + d, c.y + 4));
    pixels.push_back(pixel(c.x - 4, c.y + d));
    pixels.push_back(pixel(c.x + 4, c.y + d));
  }
  return pixels;
}

// The positions whose cursor frame is drawn in full; every other outline
// must be wholly black, or an erase was missed.
std::vector<int> framed_positions() {
  std::vector<int> framed;
  for (int p = 0; p < 256; ++p) {
    const std::vector<uint8_t> pixels = outline(p);
    if (pixels == std::vector<uint8_t>(pixels.size(), 31))
      framed.push_back(p);
    else
      EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0)) << "outline of " << p;
  }
  return framed;
}

std::string text_at(int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(console_cell(row, column + i).ch));
  return text;
}

bool colour_at(int row, int column, int count, uint8_t attr) {
  for (int i = 0; i < count; ++i)
    if (console_cell(row, column + i).attr != attr) return false;
  return true;
}

// Screen line 17 (row 16 from 0): "Gene behaviour: " in white, then the
// 18-character behaviour text.
std::string behaviour_text() { return text_at(16, 16, 18); }
uint8_t behaviour_colour() { return console_cell(16, 16).attr; }

class Editor : public ::testing::Test {
protected:
  void SetUp() override { chromosome_fill_off(0); }
  void TearDown() override { chromosome_fill_off(0); }
};

TEST_F(Editor, EnterFirstLeavesTheRuleAndTheFrameAtZero) {
  rule_preset_highlife(0);
  ASSERT_EQ(run_editor("ENTER"), FINISHED);
  int16_t codes[256];
  for (int gene = 0; gene < 256; ++gene) codes[gene] = chromosome_gene_behaviour(0, gene);
  rule_preset_highlife(0);
  for (int gene = 0; gene < 256; ++gene) EXPECT_EQ(codes[gene], chromosome_gene_behaviour(0, gene)) << gene;
  EXPECT_EQ(framed_positions(), std::vector<int>{0});
  EXPECT_EQ(pixel(0, 16), 31); // the frame's corner at (4 - 4, 20 - 4)
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
}

TEST_F(Editor, TextsAtTheirPlaces) {
  rule_preset_conway(0);
  ASSERT_EQ(run_editor("IDLE:1"), WAITING);
  const std::pair<int, std::string> labels[] = {
      {0, "Rule Customisation"},
      {14, "Use arrow keys to navigate"},
      {15, "Space Bar alters gene behaviour"},
      {16, "Gene behaviour: "},
      {18, "Press ENTER when finished"},
  };
  for (const auto& [row, text] : labels) {
    EXPECT_EQ(text_at(row, 0, static_cast<int>(text.size())), text) << row;
    EXPECT_TRUE(colour_at(row, 0, static_cast<int>(text.size()), 15)) << row;
  }
  // The table is drawn under the texts.
  for (int p = 0; p < 256; ++p) EXPECT_EQ(table_model::block_colour(p), p >= 9 && p <= 36 ? 2 : p >= 37 && p <= 92 ? 4 : 1) << p;

  // The line names the gene under the cursor frame at the next poll.
  const struct {
    std::string keys, text;
    uint8_t colour;
  } cases[] = {
      {"IDLE:1", "Cell to be off    ", 1},
      {repeat("RIGHT", 9) + "IDLE:1", "Cell to keep state", 2},
      {repeat("RIGHT", 37) + "IDLE:1", "Cell to be on     ", 4},
      {repeat("RIGHT", 37) + "LEFT IDLE:1", "Cell to keep state", 2},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run_editor(c.keys), WAITING) << c.keys;
    EXPECT_EQ(behaviour_text(), c.text) << c.keys;
    EXPECT_TRUE(colour_at(16, 16, 18, c.colour)) << c.keys;
    EXPECT_EQ(console_cell(16, 34).ch, ' ') << c.keys;
  }
}

TEST_F(Editor, FourSpacesStepOffKeepFlipOnOff) {
  // Position 37 holds gene 7 (W, SW and S).
  const struct {
    int16_t code;
    uint8_t colour;
    const char* text;
  } steps[] = {
      {BEHAVIOUR_OFF, 1, "Cell to be off    "}, {BEHAVIOUR_KEEP, 2, "Cell to keep state"},
      {BEHAVIOUR_FLIP, 3, "Cell to flip state"}, {BEHAVIOUR_ON, 4, "Cell to be on     "},
      {BEHAVIOUR_OFF, 1, "Cell to be off    "},
  };
  for (int spaces = 0; spaces <= 4; ++spaces) {
    chromosome_fill_off(0);
    ASSERT_EQ(run_editor(repeat("RIGHT", 37) + "IDLE:1 " + repeat("SPACE IDLE:1", spaces)), WAITING);
    EXPECT_EQ(chromosome_gene_behaviour(0, 7), steps[spaces].code) << spaces;
    EXPECT_TRUE(table_model::block_is(37, 7, steps[spaces].colour)) << spaces;
    EXPECT_EQ(behaviour_text(), steps[spaces].text) << spaces;
    EXPECT_EQ(behaviour_colour(), steps[spaces].colour) << spaces;
    EXPECT_EQ(framed_positions(), std::vector<int>{37}) << spaces;
  }
}

TEST_F(Editor, SpaceOnPosition9ChangesGene3Only) {
  ASSERT_EQ(run_editor(repeat("RIGHT", 9) + "SPACE ENTER"), FINISHED);
  for (int gene = 0; gene < 256; ++gene)
    EXPECT_EQ(chromosome_gene_behaviour(0, gene), gene == 3 ? BEHAVIOUR_KEEP : BEHAVIOUR_OFF) << gene;
  for (int p = 0; p < 256; ++p)
    EXPECT_TRUE(table_model::block_is(p, rule_gene_at_position(static_cast<int16_t>(p)), p == 9 ? 2 : 1)) << p;
}

TEST_F(Editor, MovesAndTheirBounds) {
  const std::string to_225 = repeat("DOWN", 7) + repeat("RIGHT", 15);
  const std::pair<std::string, int> cases[] = {
      {repeat("RIGHT", 29), 29},
      {repeat("RIGHT", 30), 30},                 // from the end of a table row to the start of the next
      {repeat("RIGHT", 30) + "LEFT", 29},
      {repeat("RIGHT", 30) + "UP", 0},
      {"CTRL-P CTRL-P CTRL-Q", 1},               // the control characters of the arrows' codes
      {"UP", 0}, {"LEFT", 0},                     // refused at position 0
      {repeat("RIGHT", 29) + "UP", 29},
      {to_225, 225},
      {to_225 + "DOWN", 255},
      {to_225 + "RIGHT DOWN", 226},              // no block below 226 to 239
      {repeat("DOWN", 7) + repeat("RIGHT", 29) + "DOWN", 239},
      {repeat("DOWN", 8) + "DOWN", 240},
      {to_225 + "DOWN RIGHT DOWN", 255},         // the last position refuses Right and Down
      {to_225 + "DOWN UP", 225},
      {"SPACE", 0},                              // not a move
  };
  for (const auto& [keys, position] : cases) {
    chromosome_fill_off(0);
    ASSERT_EQ(run_editor(keys + " ENTER"), FINISHED) << keys;
    EXPECT_EQ(framed_positions(), std::vector<int>{position}) << keys;
    // The frames drawn and erased on the way never touched a block.
    for (int p = 0; p < 256; ++p) {
      const int16_t gene = rule_gene_at_position(static_cast<int16_t>(p));
      ASSERT_TRUE(table_model::block_is(p, gene, chromosome_gene_behaviour(0, gene) == BEHAVIOUR_OFF ? 1 : 2))
          << keys << " at " << p;
    }
  }
}

TEST_F(Editor, OddCodeStaysAndIsNamed) {
  const std::pair<int16_t, std::string> cases[] = {
      {-56, "Unknown code   -56"}, {0, "Unknown code     0"}, {200, "Unknown code   200"}, {-32768, "Unknown code-32768"},
  };
  for (const auto& [code, text] : cases) {
    chromosome_fill_off(0);
    chromosome_set_gene_behaviour(0, 3, code);
    // Space on the odd gene (position 9) keeps its code.
    ASSERT_EQ(run_editor(repeat("RIGHT", 9) + "IDLE:1 SPACE IDLE:1"), WAITING) << code;
    EXPECT_EQ(chromosome_gene_behaviour(0, 3), code);
    EXPECT_EQ(behaviour_text(), text);
    EXPECT_EQ(behaviour_colour(), rule_block_colour(code));
    EXPECT_EQ(rule_block_colour(code), 5);
    EXPECT_TRUE(table_model::block_is(9, 3, 5)) << code;
    // A normal gene after it covers all 18 characters again.
    ASSERT_EQ(run_editor(repeat("RIGHT", 9) + "IDLE:1 RIGHT IDLE:1"), WAITING) << code;
    EXPECT_EQ(behaviour_text(), "Cell to be off    ");
    EXPECT_TRUE(colour_at(16, 16, 18, 1));
  }
}

// A backend that answers each poll from a list (a key, or none) and records
// whether the poll was idle (nothing drawn since the previous poll).
class RecordingBackend : public Backend {
public:
  explicit RecordingBackend(std::vector<uint8_t> keys) : keys_(std::move(keys)) {}
  void poll(bool queue_empty) override {
    idle_.push_back(!keyboard_drew_since_last_poll());
    if (!queue_empty) return;
    if (next_ == keys_.size()) dos_exit(WAITING);
    if (const uint8_t key = keys_[next_++]) keyboard_push({key, 0});
  }
  void wait_for_key() override { dos_exit(WAITING); }
  void finish(int) override {}
  const std::vector<bool>& idle() const { return idle_; }

private:
  std::vector<uint8_t> keys_;
  size_t next_ = 0;
  std::vector<bool> idle_;
};

// The behaviour line is due at every poll; only when its text changes may it
// be drawn, or a waiting editor would never count as idle.
TEST_F(Editor, WaitingEditorIsIdle) {
  RecordingBackend backend({0, 0, 0, 0, ' ', 0, 0, 0, 0, '\r'});
  ASSERT_EQ(platform_run(backend, edit_chromosome_0), FINISHED);
  // Each draw (set-up and the first line; Space's block and the new line)
  // costs two polls; then the editor is idle.
  const std::vector<bool> want = {false, false, true, true, true, false, false, true, true, true};
  EXPECT_EQ(backend.idle(), want);
  EXPECT_EQ(chromosome_gene_behaviour(0, 0), BEHAVIOUR_KEEP);
}

} // namespace
