// The pattern formats besides Life 1.05: RLE, plaintext and Life 1.06,
// told apart by their content. A file that a Life 1.05 reader would seed
// cells from (a "*" on a line that does not begin with "#") is always Life
// 1.05, so every such file reads exactly as it always has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// FOREIGN: a format TESSORA does not read, known by its first line; it
// loads as nothing, and the preview says what it is.
enum class PatternFormat { LIFE_105, RLE, PLAINTEXT, LIFE_106, FOREIGN };

// RLE when the first line that is not a "#" line is an RLE header
// ("x = W, y = H"); plaintext when the first line begins with "!" or the
// name ends in ".cells"; Life 1.06 when the first line is "#Life 1.06";
// foreign when the first line begins as one of a few formats read elsewhere
// (pattern_foreign_name); otherwise, and whenever a cell line holds a "*",
// Life 1.05. The answer for
// a file is remembered while the file stays as it was (the same file, size
// and times), so the preview at every key and the load after it scan the
// file once.
PatternFormat pattern_format_of(const std::string& path);

// What the file is when its first line is that of a format TESSORA does not
// read ("Golly macrocell"), whatever its cells; nullptr for any other file.
const char* pattern_foreign_name(const std::string& path);

// Receives the live cells that land in the grid's interior, as grid rows
// and columns, each once.
class PatternCellSink {
public:
  virtual ~PatternCellSink() = default;
  // False when no more can be taken: the reader stops.
  virtual bool cell(int16_t row, int16_t col) = 0;
};

// For a reading that wants only the text: takes every cell and keeps none.
class PatternNoCells : public PatternCellSink {
public:
  bool cell(int16_t, int16_t) override { return true; }
};

// What a reader found besides the cells.
struct PatternReading {
  std::string name;                  // RLE "#N"
  std::string author;                // RLE "#O"
  std::string rule;                  // RLE "rule = R", as written
  std::vector<std::string> comments; // the first DESCRIPTION_LINES comment lines
  long bad_line = 0;                 // the line where reading stopped, or 0
  const char* format_name = "";      // for the message about that line
  const char* foreign = nullptr;     // a format not read: what it is
  bool multi_state = false;          // an RLE state above 1 was read as alive
  bool cut = false;                  // a cell lay outside the interior
  // The live cells' extent, relative to the grid's centre.
  long long left = 0, top = 0, right = -1, bottom = -1;
};

// Reads a file of the given newer format; a file that cannot be opened
// reads as an empty one.
PatternReading pattern_read(PatternFormat format, const std::string& path, PatternCellSink& sink);

// pattern_read without the cells, for the preview: remembered with the
// file's format while the file stays as it was, so that a big file's body
// is read once however many keys the preview is shown for.
PatternReading pattern_read_text(PatternFormat format, const std::string& path);

// Whether a pattern's rule, as its file writes it, is the rule in force:
// the same births and survivals. A rule TESSORA cannot read is not.
bool pattern_rule_in_force(const std::string& rule);

// The preview of a reading: name and author, the comments, then one line
// for the file's rule (and whether it is the one in force), one for cells
// cut to the grid and one for a line where reading stopped, in at most
// DESCRIPTION_LINES lines. Loading keeps the rule in force: rules are
// chosen apart from patterns.
std::vector<std::string> pattern_preview_lines(const PatternReading& reading);
