#include "patternui/pattern_writers.h"

#include <algorithm>

#include "patternui/pattern_file.h"

namespace {

// The default has right and bottom one below left and top, so a pattern without cells measures 0
// by 0.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Cells are pairs of row and column. Top and bottom come straight from the first and last cell, so
// the list must be in row order, or rows_of would index outside its rows.
Box box_of(const std::vector<PatternCell>& cells) {
  Box box;
  if (cells.empty())
    return box;
  box = {cells.front().second, cells.front().first, cells.front().second, cells.back().first};
  for (const auto& [row, col] : cells) {
    box.left = std::min<int>(box.left, col);
    box.right = std::max<int>(box.right, col);
  }
  return box;
}

// The rows of the box as text, one string a row, `live` and `dead`
// characters, trailing dead cells dropped.
std::vector<std::string> rows_of(const std::vector<PatternCell>& cells, const Box& box, char live, char dead) {
  std::vector<std::string> rows(static_cast<std::size_t>(std::max(box.height(), 0)));
  for (const auto& [row, col] : cells) {
    std::string& line = rows[static_cast<std::size_t>(row - box.top)];
    // A row grows to its rightmost live cell and never shrinks, so cells of a row may come in any
    // order or repeat. With left 10, a cell in column 13 makes the row four characters long.
    line.resize(std::max<std::size_t>(line.size(), static_cast<std::size_t>(col - box.left + 1)), dead);
    line[static_cast<std::size_t>(col - box.left)] = live;
  }
  return rows;
}

// RLE rows: runs of "b" and "o", "$" between rows (counted over empty
// ones), "!" at the end, broken into lines of at most 70 characters.
class RleLines {
public:
  void run(long count, char what) {
    if (count == 0)
      return;
    std::string token = count > 1 ? std::to_string(count) : "";
    token += what;
    if (line_.size() + token.size() > 70) {
      out_ += line_ + "\n";
      line_.clear();
    }
    line_ += token;
  }
  std::string finish() {
    run(1, '!');
    return out_ + line_ + "\n";
  }

private:
  std::string out_;
  std::string line_;
};

// The name, the author and the comments as "#D" lines, each in its own.
std::string description_lines(const PatternText& text) {
  std::string out;
  for (const std::string* head : {&text.name, &text.author})
    if (!head->empty())
      out += "#D" + *head + "\n";
  for (const std::string& comment : text.comments) out += "#D" + comment + "\n";
  return out;
}

} // namespace

std::string pattern_write_rle(const std::vector<PatternCell>& cells, const PatternText& text, const std::string& rule) {
  const Box box = box_of(cells);
  // The position first, where Golly writes it.
  std::string out;
  if (!cells.empty())
    out += "#CXRLE Pos=" + std::to_string(box.left - PATTERN_COL_OFFSET) + "," +
           std::to_string(box.top - PATTERN_ROW_OFFSET) + "\n";
  if (!text.name.empty())
    out += "#N" + text.name + "\n";
  if (!text.author.empty())
    out += "#O" + text.author + "\n";
  for (const std::string& comment : text.comments) out += "#C" + comment + "\n";
  out += "x = " + std::to_string(std::max(box.width(), 0)) + ", y = " + std::to_string(std::max(box.height(), 0));
  if (!rule.empty())
    out += ", rule = " + rule;
  out += "\n";
  RleLines lines;
  // Row ends are held back until a row with live cells follows, so empty rows merge into one
  // count: the rows "bo", "" and "oo" give "bo2$2o!". Before the first row the count is 0, which
  // run() drops.
  long row_ends = 0;
  for (const std::string& row : rows_of(cells, box, 'o', 'b')) {
    if (!row.empty()) {
      lines.run(row_ends, '$');
      row_ends = 0;
      for (std::size_t k = 0; k < row.size();) {
        const std::size_t end = row.find_first_not_of(row[k], k);
        const std::size_t stop = end == std::string::npos ? row.size() : end;
        lines.run(static_cast<long>(stop - k), row[k]);
        k = stop;
      }
    }
    ++row_ends;
  }
  return out + lines.finish();
}

std::string pattern_write_life_105(const std::vector<PatternCell>& cells, const PatternText& text,
                                   const std::string& rule) {
  std::string out = "#Life 1.05\n" + description_lines(text);
  // After the description, which it ends.
  if (!rule.empty())
    out += "#R " + rule + "\n";
  const Box box = box_of(cells);
  for (int left = box.left; left <= box.right; left += PATTERN_BLOCK_WIDTH) {
    std::vector<PatternCell> block;
    for (const PatternCell& cell : cells)
      if (cell.second >= left && cell.second < left + PATTERN_BLOCK_WIDTH)
        block.push_back(cell);
    if (block.empty())
      continue;
    Box block_box = box_of(block);
    block_box.left = left;
    out += "#P " + std::to_string(left - PATTERN_COL_OFFSET) + " " + std::to_string(block_box.top - PATTERN_ROW_OFFSET) +
           "\n";
    for (const std::string& row : rows_of(block, block_box, '*', '.')) out += row + "\n";
  }
  return out;
}

namespace {

// A "*" on a line that does not begin with "#" makes a file Life 1.05, so
// none is written into a plaintext comment; and a file begins with a "!"
// line even without text, so that it reads as plaintext whatever its name.
std::string plaintext_comment(const std::string& text) {
  std::string line = "!" + text;
  std::replace(line.begin(), line.end(), '*', '+');
  return line + "\n";
}

} // namespace

std::string pattern_write_plaintext(const std::vector<PatternCell>& cells, const PatternText& text) {
  std::string out;
  for (const std::string* head : {&text.name, &text.author})
    if (!head->empty())
      out += plaintext_comment(*head);
  for (const std::string& comment : text.comments) out += plaintext_comment(comment);
  if (out.empty())
    out = plaintext_comment("");
  for (const std::string& row : rows_of(cells, box_of(cells), 'O', '.')) out += (row.empty() ? "." : row) + "\n";
  return out;
}

std::string pattern_write_life_106(const std::vector<PatternCell>& cells, const PatternText& text) {
  std::string out = "#Life 1.06\n" + description_lines(text);
  for (const auto& [row, col] : cells)
    out += std::to_string(col - PATTERN_COL_OFFSET) + " " + std::to_string(row - PATTERN_ROW_OFFSET) + "\n";
  return out;
}
