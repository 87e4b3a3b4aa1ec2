// The pattern editor on its own, run in process on the headless backend
// after the engine's seeding sequence, as the starting-pattern menu calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "platform/bios_keys.h"
#include "engine/generation.h"
#include "patternui/pattern_editor.h"
#include "platform/keyboard.h"

namespace {

// Drives the pattern editor with scripted key and mouse input and checks what it leaves behind:
// the returned count, the grid, the update list, the text strip and the pixels. A test's options
// travel through the file-level `call` to `editor_entry`, which prepares the engine, runs the
// editor and stores its result in `returned`. A script ending in ENTER lets the editor return and
// gives status 0; one without it stops with KEYS_EXHAUSTED while the editor is still waiting, so
// the screen can be examined in the middle of an edit. Tests that build their own backend bypass
// `run` and must reset `call` themselves.
constexpr int16_t START_ROW = 100;
constexpr int16_t START_COL = 127;
constexpr unsigned BLACK = 0, GREEN = 2, RED = 4, WHITE = 31;
constexpr uint8_t WHITE_ON_BLUE = 31;
constexpr uint8_t WHITE_ON_BLACK = 15;
// Zero is a valid count, so the mark for "no result yet" has to be negative. It stays in
// `returned` when the script runs out before ENTER.
constexpr int16_t NOT_RETURNED = -1;

// A cell on the cursor's start row.
Cell on_start_row(int16_t col) { return {START_ROW, col}; }
// The cursor's start.
Cell a_cell() { return on_start_row(START_COL); }

// What a test can vary before the editor starts; the defaults give the normal view and no entries
// added beforehand.
struct EditorCall {
  bool zoomed = false;
  uint16_t prefilled = 0; // update-list entries already there
};

// These are globals because `editor_entry` is passed as a plain function without arguments, so its
// options and its result have to travel outside the call.
EditorCall call;
int16_t returned = NOT_RETURNED;

// The view is chosen first, then seeding begins, then the list is filled, and the editor runs
// last. The filler entries must come after seeding has begun, so that the editor finds them in the
// list it appends to.
void editor_entry() {
  if (call.zoomed) {
    view_select_zoomed();
  } else {
    view_select_normal();
  }
  generation_begin_seeding(0);
  // This adds list entries without making cell (1, 1) alive: a run that starts with a full list
  // still ends with no live cells.
  for (uint16_t i = 0; i < call.prefilled; ++i) list_append_update(1, 1);
  returned = user_if_input_pattern();
}

// Every cell the editor touched has CELL_ALIVE and CELL_NEXT alike, as the
// first apply phase needs.
bool next_state_matches_everywhere() {
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int16_t col = 0; col < GRID_COLS; ++col)
      if (grid_next_state(row, col) != grid_is_alive(row, col)) return false;
  return true;
}

class Editor : public ::testing::Test {
protected:
  // Sets both globals anew, so neither options nor a result from an earlier run in the same test
  // can leak into this one. The return value is the status of the run; the editor's own count is
  // in `returned`.
  int run(const std::string& keys, EditorCall how = {}) {
    call = how;
    returned = NOT_RETURNED;
    return run_with_keys(editor_entry, keys);
  }
};

struct Sequence {
  const char* what;
  const char* keys;
  // The editor's return value, which is the number of cells alive at the end and not the number of
  // entries: "SPACE SPACE ENTER" lists three entries but returns 0.
  int16_t count;
  // In the order they were appended, repeats included.
  std::vector<Cell> entries;
  // In the order `live_cells` gives them, by row and then by column, whatever order they were
  // drawn in.
  std::vector<Cell> live;
};

TEST_F(Editor, KeySequencesSeedTheGridAndTheUpdateList) {
  const Cell a = on_start_row(127), b = on_start_row(128), c = on_start_row(129);
  // With room in the list, each key adds one entry for the cell the cursor is on afterwards, ENTER
  // and keys without a function included. In "SPACE RIGHT RIGHT SPACE LEFT ENTER" the pen draws a,
  // b and c, the second SPACE erases c, LEFT erases b and ENTER lists b again: six keys, six
  // entries, and a alone is left alive.
  const Sequence sequences[] = {
      {"Enter first", "ENTER", 0, {a}, {}},
      {"pen down", "SPACE ENTER", 1, {a, a}, {a}},
      {"pen down and up again", "SPACE SPACE ENTER", 0, {a, a, a}, {}},
      {"a line of three", "SPACE RIGHT RIGHT ENTER", 3, {a, b, c, c}, {a, b, c}},
      {"lifted on the second cell", "SPACE RIGHT SPACE ENTER", 1, {a, b, b, b}, {a}},
      {"pen up across live cells", "SPACE RIGHT RIGHT SPACE LEFT ENTER", 1, {a, b, c, c, b, b}, {a}},
      {"pen down across a live cell", "SPACE RIGHT LEFT ENTER", 2, {a, b, a, a}, {a, b}},
      {"other keys neither move nor draw", "SPACE x ESC PGDN TAB ENTER", 1, {a, a, a, a, a, a}, {a}},
      {"other keys with the pen up", "x 7 ENTER", 0, {a, a, a}, {}},
      {"every direction", "SPACE UP RIGHT DOWN LEFT ENTER", 4,
       {a, {99, 127}, {99, 128}, b, a, a}, {{99, 127}, {99, 128}, a, b}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(run(s.keys), 0);
    EXPECT_EQ(returned, s.count);
    EXPECT_EQ(update_list_entries(), s.entries);
    EXPECT_EQ(live_cells(), s.live);
    EXPECT_TRUE(next_state_matches_everywhere());
  }
}

TEST_F(Editor, SetUpScreen) {
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "normal");
    // The empty script stops the run at the editor's first wait, so this is the screen as set up,
    // before any input.
    ASSERT_EQ(run("", {.zoomed = zoomed}), KEYS_EXHAUSTED);
    EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
    // Line numbers count from 1 here, while `screen_text` and `console_cell` count from 0, hence
    // the `line - 1` below.
    const std::pair<int, const char*> labels[] = {
        {7, "Use"},   {8, "Space"},     {9, "and"},       {10, "arrow"}, {11, "keys to"},
        {12, "draw"}, {13, "starting"}, {14, "pattern."}, {15, "Then"},  {16, "press"},
        {17, "ENTER."}, {23, "Pattern"}, {24, "Input"},    {25, "Screen"},
    };
    for (const auto& [line, text] : labels) {
      const std::string label = text;
      // Padding to eight characters checks the full width of the strip, columns 32 to 39, so stray
      // characters after a short label such as "Use" fail too.
      EXPECT_EQ(screen_text(line - 1, 32, 8), label + std::string(8 - label.size(), ' ')) << line;
      EXPECT_EQ(console_cell(line - 1, 32).attr, WHITE_ON_BLACK) << line;
    }
    // The grid is untouched until the first key.
    EXPECT_TRUE(live_cells().empty());
    EXPECT_EQ(list_index(UPDATE_LIST), 0);
    EXPECT_EQ(cell_colour(START_ROW, START_COL), GREEN);
    // The border only in the normal view.
    const unsigned border = zoomed ? BLACK : RED;
    // `pixel` takes x before y, the reverse of a Cell. In the normal view a cell's column and row
    // are its x and y, so these points sample the border at column 0, column 254 and row 199.
    EXPECT_EQ(pixel(0, 0), border);
    EXPECT_EQ(pixel(254, 100), border);
    EXPECT_EQ(pixel(100, 199), border);
    EXPECT_EQ(pixel(0, 199), border);
    EXPECT_EQ(pixel(100, 100), BLACK);
  }
}

TEST_F(Editor, ReadoutsFollowTheCursor) {
  // Numbers are right-aligned in three places, so the cases cover three digits, two and one: 91
  // presses of UP lead from row 100 to row 9, shown with two blanks.
  const struct {
    std::string keys;
    const char* row;
    const char* col;
  } cases[] = {
      {"", "row:100", "col:127"},
      {"UP", "row: 99", "col:127"},
      {"SPACE RIGHT", "row:100", "col:128"},
      {repeat("UP", 91) + "LEFT", "row:  9", "col:126"},
      {"DOWN x SPACE", "row:101", "col:127"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(run(c.keys), KEYS_EXHAUSTED);
    EXPECT_EQ(screen_text(1, 33, 7), c.row);
    EXPECT_EQ(screen_text(2, 33, 7), c.col);
    // Seven columns, 33 to 39, hold the readout; the attribute is checked under the blanks as well
    // as the digits.
    for (int column = 33; column < 40; ++column) {
      EXPECT_EQ(console_cell(1, column).attr, WHITE_ON_BLUE) << column;
      EXPECT_EQ(console_cell(2, column).attr, WHITE_ON_BLUE) << column;
    }
  }
}

TEST_F(Editor, CursorAndPenColours) {
  const Cell a = on_start_row(127), b = on_start_row(128);
  // With the pen down the cursor's cell is white. With it up the cursor is green, but the SPACE
  // that lifts the pen leaves the erased cell black until the next key, which is why "SPACE SPACE"
  // expects black and "SPACE SPACE x" green.
  const struct {
    const char* keys;
    bool zoomed;
    std::vector<std::pair<Cell, unsigned>> colours;
  } cases[] = {
      {"SPACE", false, {{a, WHITE}}},
      {"SPACE SPACE", false, {{a, BLACK}}},
      {"SPACE SPACE x", false, {{a, GREEN}}},
      {"SPACE SPACE RIGHT", false, {{a, BLACK}, {b, GREEN}}},
      {"SPACE SPACE SPACE", false, {{a, WHITE}}},
      {"SPACE RIGHT", false, {{a, WHITE}, {b, WHITE}}},
      {"SPACE RIGHT SPACE LEFT", false, {{a, GREEN}, {b, BLACK}}},
      {"RIGHT", false, {{a, BLACK}, {b, GREEN}}},
      {"RIGHT", true, {{a, BLACK}, {b, GREEN}}},
      {"SPACE RIGHT SPACE", true, {{a, WHITE}, {b, BLACK}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.zoomed ? " zoomed" : ""));
    ASSERT_EQ(run(c.keys, {.zoomed = c.zoomed}), KEYS_EXHAUSTED);
    for (const auto& [cell, colour] : c.colours) EXPECT_EQ(cell_colour(cell.row, cell.col), colour) << cell;
  }
  // Zoomed, cells stand two pixels apart and the pixels between stay black.
  ASSERT_EQ(run("SPACE RIGHT", {.zoomed = true}), KEYS_EXHAUSTED);
  // The zoomed view starts at row 50 and column 64 with two pixels to a cell, so cell (100, 127)
  // is at x = (127 - 64) * 2 = 126, y = (100 - 50) * 2 = 100, and column 128 is at x = 128.
  EXPECT_EQ(pixel(126, 100), WHITE);
  EXPECT_EQ(pixel(127, 100), BLACK);
  EXPECT_EQ(pixel(128, 100), WHITE);
  EXPECT_EQ(pixel(126, 101), BLACK);
}

TEST_F(Editor, CursorHeldAtEachEdge) {
  const struct {
    const char* what;
    bool zoomed;
    const char* key;
    // Must exceed the distance from the start to the edge, or the cursor would never be pushed
    // against it: 99 rows up to row 1 against 120 presses, 126 columns right to column 253 against
    // 140.
    int presses;
    Cell edge;
    Cell beyond;
    int readout_line;
    const char* readout;
  } cases[] = {
      {"top of the interior", false, "UP", 120, {1, 127}, {0, 127}, 1, "row:  1"},
      {"bottom of the interior", false, "DOWN", 120, {198, 127}, {199, 127}, 1, "row:198"},
      {"left of the interior", false, "LEFT", 140, {100, 1}, {100, 0}, 2, "col:  1"},
      {"right of the interior", false, "RIGHT", 140, {100, 253}, {100, 254}, 2, "col:253"},
      {"top of the zoomed view", true, "UP", 60, {50, 127}, {49, 127}, 1, "row: 50"},
      {"bottom of the zoomed view", true, "DOWN", 60, {149, 127}, {150, 127}, 1, "row:149"},
      {"left of the zoomed view", true, "LEFT", 70, {100, 64}, {100, 63}, 2, "col: 64"},
      {"right of the zoomed view", true, "RIGHT", 70, {100, 190}, {100, 191}, 2, "col:190"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run("SPACE " + repeat(c.key, c.presses), {.zoomed = c.zoomed}), KEYS_EXHAUSTED);
    EXPECT_EQ(screen_text(c.readout_line, 33, 7), c.readout);
    // The cursor moves along one axis, so one of the two terms is 0. Going up to row 1 gives 99,
    // and with the start cell 100 cells are alive.
    const int distance = std::abs(c.edge.row - START_ROW) + std::abs(c.edge.col - START_COL);
    EXPECT_EQ(live_cells().size(), static_cast<size_t>(distance + 1));
    EXPECT_EQ(grid_is_alive(c.edge.row, c.edge.col), 1);
    // The whole byte is compared, not just the alive state, so no other mark may be left on the
    // cell past the edge either.
    EXPECT_EQ(grid_cell_byte(c.beyond.row, c.beyond.col), 0);
    EXPECT_EQ(cell_colour(c.edge.row, c.edge.col), WHITE);
    // The zoomed view draws no border, and there the cell beyond the edge lies outside the part of
    // the grid that is shown.
    if (!c.zoomed) {
      EXPECT_EQ(cell_colour(c.beyond.row, c.beyond.col), RED);
    }
    // Each press beyond the edge lists the edge cell once more.
    const std::vector<Cell> entries = update_list_entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(c.presses + 1));
    EXPECT_EQ(entries.back(), c.edge);
    // Entry 0 is the start cell, so the entry at index `distance` is the first arrival at the
    // edge; the ones after it come from presses that could not move the cursor.
    EXPECT_EQ(entries[static_cast<size_t>(distance)], c.edge);
  }
}

TEST_F(Editor, LeavingBlanksReadoutsAndLabelsButScreen) {
  ASSERT_EQ(run("SPACE RIGHT ENTER"), 0);
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
  // Rows 0 to 23 must be blank; the last row, 24, keeps its label and is checked on its own.
  for (int row = 0; row < 24; ++row) EXPECT_EQ(screen_text(row, 32, 8), "        ") << row;
  EXPECT_EQ(screen_text(24, 32, 8), "Screen  ");
  // Nothing of the text strip stays visible above "Screen".
  int lit = 0;
  // The same area in pixels: 24 text rows of 8 make y below 192, and column 32 begins at x = 256.
  // This catches leftovers in the picture that the character cells would not show.
  for (int y = 0; y < 192; ++y)
    for (int x = 256; x < FRAME_WIDTH; ++x) lit += pixel(x, y) != BLACK;
  EXPECT_EQ(lit, 0);
  // The cells and the cursor stay drawn.
  EXPECT_EQ(cell_colour(START_ROW, 127), WHITE);
  EXPECT_EQ(cell_colour(START_ROW, 128), WHITE);
  EXPECT_EQ(pixel(0, 0), RED);

  // Here the pen stays up, so the cursor left on the screen is green instead of white.
  ASSERT_EQ(run("RIGHT ENTER"), 0);
  EXPECT_EQ(cell_colour(START_ROW, 128), GREEN);
}

TEST_F(Editor, FullUpdateListChangesNoCell) {
  // Room for two more entries: the first two presses draw, the rest only
  // move the cursor, which stays green, and leave every cell as it was.
  ASSERT_EQ(run("SPACE RIGHT RIGHT SPACE LEFT ENTER", {.prefilled = LIST_CAPACITY - 2}), 0);
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  EXPECT_EQ(live_cells(), (std::vector<Cell>{on_start_row(127), on_start_row(128)}));
  EXPECT_TRUE(next_state_matches_everywhere());
  const std::vector<Cell> entries = update_list_entries();
  EXPECT_EQ(entries[LIST_CAPACITY - 2], on_start_row(127));
  EXPECT_EQ(entries[LIST_CAPACITY - 1], on_start_row(128));
  EXPECT_EQ(cell_colour(START_ROW, 127), WHITE);
  // This cell is alive all the same; the green is the cursor standing on it.
  EXPECT_EQ(cell_colour(START_ROW, 128), GREEN);
  EXPECT_EQ(cell_colour(START_ROW, 129), BLACK);

  // Already full: the pen goes down but draws nothing; the cursor moves.
  ASSERT_EQ(run("SPACE RIGHT", {.prefilled = LIST_CAPACITY}), KEYS_EXHAUSTED);
  EXPECT_TRUE(live_cells().empty());
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  EXPECT_EQ(screen_text(2, 33, 7), "col:128");
  EXPECT_EQ(cell_colour(START_ROW, 127), BLACK);
  EXPECT_EQ(cell_colour(START_ROW, 128), GREEN);
  // Run again with ENTER, because the run above stopped before the editor returned a count.
  ASSERT_EQ(run("SPACE RIGHT ENTER", {.prefilled = LIST_CAPACITY}), 0);
  EXPECT_EQ(returned, 0);
}

// Counts the backend's polls that found the keyboard empty, and how many of
// them were idle (nothing drawn since the previous poll).
class IdleCounter : public HeadlessBackend {
public:
  using HeadlessBackend::HeadlessBackend;
  // One flag for each poll that found the queue empty, in order; true means nothing was drawn
  // since the poll before.
  std::vector<bool> empty_polls;

  // Takes its note first and then passes the poll on, so the script advances as it does with the
  // plain backend.
  void poll(bool queue_empty) override {
    if (queue_empty) empty_polls.push_back(!keyboard_drew_since_last_poll());
    HeadlessBackend::poll(queue_empty);
  }
};

TEST_F(Editor, WaitingForAKeyDrawsNothing) {
  call = {};
  IdleCounter backend(parse_keys("SPACE IDLE:1 RIGHT IDLE:20"), DumpPaths{});
  ASSERT_EQ(platform_run(backend, editor_entry), KEYS_EXHAUSTED);
  // The first empty poll after the key sees the readouts just written; every
  // later one, the last of the script included, finds nothing drawn.
  ASSERT_GE(backend.empty_polls.size(), 21u);
  // The last 21 empty polls are the 20 from IDLE:20 and the one that finds the script used up. The
  // first of them follows the drawing done for RIGHT and is not idle; the other 20 must be.
  const auto waiting = backend.empty_polls.end() - 21;
  EXPECT_FALSE(*waiting);
  EXPECT_EQ(std::count(waiting + 1, backend.empty_polls.end(), true), 20);
}

// --- The mouse -----------------------------------------------------------------

// The picture pixel (640 x 400) at the middle of a cell's frame pixel.
std::string point(Cell cell, bool zoomed) {
  // The picture doubles each frame pixel, so a cell is 2 picture pixels wide normally and 4 when
  // zoomed. Cell (100, 127) becomes "255,201" in the normal view and "253,201" in the zoomed one,
  // x first.
  const int first_row = zoomed ? 50 : 0, first_col = zoomed ? 64 : 0, pitch = zoomed ? 4 : 2;
  return std::to_string((cell.col - first_col) * pitch + 1) + "," + std::to_string((cell.row - first_row) * pitch + 1);
}

// The trailing blank separates script tokens, so the results of `click` and `drag` can be joined
// directly with each other and with "ENTER".
std::string click(Cell cell, bool zoomed) { return "CLICK:" + point(cell, zoomed) + " "; }

std::string drag(const char* token, Cell from, Cell to, bool zoomed) {
  return std::string(token) + ":" + point(from, zoomed) + ":" + point(to, zoomed) + " ";
}

std::vector<uint8_t> whole_frame() {
  std::vector<uint8_t> bytes;
  // The offset is narrowed to 16 bits, so the frame may not exceed 65536 bytes; beyond that the
  // offsets would wrap and read the start again.
  for (int offset = 0; offset < FRAME_WIDTH * FRAME_HEIGHT; ++offset)
    bytes.push_back(frame_load(static_cast<uint16_t>(offset)));
  return bytes;
}

struct EditorOutcome {
  int status;
  int16_t count;
  std::vector<Cell> entries, live;
  std::vector<uint8_t> frame;
  bool operator==(const EditorOutcome&) const = default;
};

TEST_F(Editor, MouseStrokesDrawAsTheSameKeyStrokes) {
  const Cell a = on_start_row(127);
  auto right = [&](int16_t n) { return on_start_row(static_cast<int16_t>(127 + n)); };
  const Cell below3 = {103, 127}, below1 = {101, 127};
  struct Stroke {
    const char* what;
    std::string mouse, keys;
    uint16_t prefilled;
  };
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "normal");
    // A left stroke corresponds to SPACE followed by arrow keys, and a right stroke after it to
    // the SPACE that lifts the pen, which erases the cell it is on, followed by arrow keys.
    // Dragging down to row 103 and right-dragging back to row 101 thus erases three cells and
    // leaves row 100 alive.
    const Stroke strokes[] = {
        {"a click on the cursor", click(a, zoomed) + "ENTER", "SPACE ENTER", 0},
        {"a drag along the row", drag("DRAG", a, right(3), zoomed) + "ENTER", "SPACE RIGHT RIGHT RIGHT ENTER", 0},
        {"a drag down, then a right drag back up",
         drag("DRAG", a, below3, zoomed) + drag("RDRAG", below3, below1, zoomed) + "ENTER",
         "SPACE DOWN DOWN DOWN SPACE UP UP ENTER", 0},
        {"a right drag erases", drag("DRAG", a, right(4), zoomed) + drag("RDRAG", right(4), right(2), zoomed) + "ENTER",
         "SPACE RIGHT RIGHT RIGHT RIGHT SPACE LEFT LEFT ENTER", 0},
        {"the update list fills during a drag", drag("DRAG", a, right(3), zoomed) + "ENTER",
         "SPACE RIGHT RIGHT RIGHT ENTER", LIST_CAPACITY - 2},
        // Left and not waiting: the stroke's last cell is drawn again.
        {"a drag, then waiting", drag("DRAG", a, right(2), zoomed), "SPACE RIGHT RIGHT", 0},
    };
    for (const Stroke& stroke : strokes) {
      SCOPED_TRACE(stroke.what);
      // Copies the whole result out straight after its run, since the next run overwrites the
      // globals, the grid and the frame.
      auto outcome = [&](const std::string& script) {
        const int status = run(script, {.zoomed = zoomed, .prefilled = stroke.prefilled});
        return EditorOutcome{status, returned, update_list_entries(), live_cells(), whole_frame()};
      };
      const EditorOutcome by_mouse = outcome(stroke.mouse);
      const EditorOutcome by_keys = outcome(stroke.keys);
      EXPECT_EQ(by_mouse.status, by_keys.status);
      EXPECT_EQ(by_mouse.count, by_keys.count);
      EXPECT_EQ(by_mouse.entries, by_keys.entries);
      EXPECT_EQ(by_mouse.live, by_keys.live);
      // Comparing whole frames also covers the readouts, the labels and the cursor's colour, which
      // the lists of cells cannot show.
      EXPECT_TRUE(by_mouse.frame == by_keys.frame);
    }
  }
}

TEST_F(Editor, AGliderDrawnByDragAndClicks) {
  const Cell r0 = on_start_row(127), r1 = on_start_row(128), r2 = on_start_row(129);
  const Cell up1 = {99, 129}, up2 = {98, 128};
  const std::vector<Cell> glider = {up2, up1, r0, r1, r2};
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "normal");
    ASSERT_EQ(run(drag("DRAG", r0, r2, zoomed) + click(up1, zoomed) + click(up2, zoomed) + "ENTER", {.zoomed = zoomed}),
              0);
    EXPECT_EQ(returned, 5);
    EXPECT_EQ(live_cells(), glider);
    // Each cell listed once as drawn, the last again by Enter, as keys list
    // the cells they draw.
    EXPECT_EQ(update_list_entries(), (std::vector<Cell>{r0, r1, r2, up1, up2, up2}));
    EXPECT_TRUE(next_state_matches_everywhere());

    // The same glider by keys: the pen goes up column 129 to row 98, SPACE erases that corner,
    // LEFT moves with the pen up, and the last SPACE draws (98, 128). The entries differ from the
    // mouse's, so just the count and the cells are compared.
    ASSERT_EQ(run("SPACE RIGHT RIGHT UP UP SPACE LEFT SPACE ENTER", {.zoomed = zoomed}), 0);
    EXPECT_EQ(returned, 5);
    EXPECT_EQ(live_cells(), glider);
  }
}

TEST_F(Editor, AFastDragDrawsEveryCellOfItsLine) {
  const struct {
    bool zoomed;
    Cell from, to;
  } lines[] = {{false, {20, 10}, {150, 240}}, {false, {190, 200}, {5, 3}}, {true, {55, 70}, {140, 80}}};
  for (const auto& line : lines) {
    SCOPED_TRACE(point(line.from, line.zoomed) + " to " + point(line.to, line.zoomed));
    ASSERT_EQ(run(drag("DRAG", line.from, line.to, line.zoomed) + "ENTER", {.zoomed = line.zoomed}), 0);
    const std::vector<Cell> entries = update_list_entries();
    // A line with diagonal steps has as many cells as its longer axis: from (20, 10) to (150, 240)
    // that is 130 rows and 230 columns, so 231 cells.
    const int length = std::max(std::abs(line.to.row - line.from.row), std::abs(line.to.col - line.from.col)) + 1;
    EXPECT_EQ(returned, length);
    ASSERT_EQ(entries.size(), static_cast<size_t>(length + 1));
    EXPECT_EQ(entries.front(), line.from);
    EXPECT_EQ(entries[static_cast<size_t>(length - 1)], line.to);
    // Neighbouring entries must touch, diagonally at most, and must differ. The last entry is left
    // out because ENTER repeats the end cell, which would be a step of length 0.
    for (size_t i = 1; i < entries.size() - 1; ++i) {
      const int d_row = std::abs(entries[i].row - entries[i - 1].row), d_col = std::abs(entries[i].col - entries[i - 1].col);
      EXPECT_TRUE(d_row <= 1 && d_col <= 1 && d_row + d_col > 0) << entries[i - 1] << " " << entries[i];
    }
    EXPECT_EQ(live_cells().size(), static_cast<size_t>(length));
  }
}

// A release the front end lost (the button let go outside a terminal):
// the next press of that button starts a new stroke where it is, rather than
// joining the old one with a line.
TEST_F(Editor, APressAfterALostReleaseStartsANewStroke) {
  // Builds mouse events directly, since a script's drag includes its release. The coordinates
  // follow `point` for the normal view: cell (50, 50) is at 101, 101.
  auto event = [](MouseAction action, Cell cell) {
    MouseEvent e;
    e.action = action;
    e.button = action == MouseAction::MOVE ? 0 : MOUSE_LEFT;
    e.x = static_cast<int16_t>(2 * cell.col + 1);
    e.y = static_cast<int16_t>(2 * cell.row + 1);
    return ScriptStep{e};
  };
  // No release stands between the move to (50, 52) and the press at (150, 200). The first move
  // also skips column 51, which the stroke must fill in.
  std::vector<ScriptStep> steps = {event(MouseAction::PRESS, {50, 50}), event(MouseAction::MOVE, {50, 52}),
                                   event(MouseAction::PRESS, {150, 200}), event(MouseAction::MOVE, {150, 201}),
                                   event(MouseAction::RELEASE, {150, 201})};
  steps.push_back(bios_key::ENTER);
  call = {};
  HeadlessBackend backend(steps, DumpPaths{});
  ASSERT_EQ(platform_run(backend, editor_entry), 0);
  EXPECT_EQ(live_cells(), (std::vector<Cell>{{50, 50}, {50, 51}, {50, 52}, {150, 200}, {150, 201}}));
}

TEST_F(Editor, StrokesStayInTheCursorsRange) {
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "normal");
    // The last column the cursor can reach in each view, the same limits the edge test finds with
    // the arrow keys.
    const int16_t last_col = zoomed ? 190 : 253;
    // Out over the edge into the text beside the grid: the cells up to the
    // edge, the cursor held there.
    ASSERT_EQ(run("DRAG:" + point(on_start_row(static_cast<int16_t>(last_col - 2)), zoomed) + ":600,201", {.zoomed = zoomed}),
              KEYS_EXHAUSTED);
    EXPECT_EQ(live_cells().size(), 3u);
    EXPECT_EQ(live_cells().back(), on_start_row(last_col));
    EXPECT_EQ(screen_text(2, 33, 7), "col:" + std::to_string(last_col));
    // A press beside the grid starts no stroke.
    ASSERT_EQ(run("DRAG:600,201:" + point(a_cell(), zoomed) + " ENTER", {.zoomed = zoomed}), 0);
    // The single entry comes from ENTER at the cursor's start, which shows that dragging on into
    // the grid neither drew nor moved the cursor.
    EXPECT_EQ(update_list_entries(), std::vector<Cell>{a_cell()});
    EXPECT_TRUE(live_cells().empty());
  }
  // On the border ring no cell is drawn; the stroke goes on into the grid.
  ASSERT_EQ(run("DRAG:" + point({0, 100}, false) + ":" + point({2, 100}, false) + " ENTER"), 0);
  EXPECT_EQ(live_cells(), (std::vector<Cell>{{1, 100}, {2, 100}}));
}

} // namespace
