// RLE: "#" lines, then the header "x = W, y = H[, rule = R]", then runs of
// cells ("b" or "." dead, "o" or another state letter alive, "$" ends a
// row, a number before any of them repeats it) up to "!".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "patternui/pattern_readers.h"

namespace {

void skip_blanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}

bool take(const char*& p, char ch) {
  skip_blanks(p);
  if (*p != ch)
    return false;
  ++p;
  return true;
}

// "#CXRLE Pos=X,Y": the pattern's top left cell, from the grid's centre.
bool read_position(const char* line, long long& x, long long& y) {
  const char* p = std::strstr(line, "Pos=");
  if (p == nullptr)
    return false;
  p += 4;
  return pattern_read_number(p, x) && take(p, ',') && pattern_read_number(p, y);
}

// The start of the rule after a header's height (", rule = R"), or nullptr.
const char* rule_start(const char* p) {
  if (!take(p, ','))
    return nullptr;
  skip_blanks(p);
  if (std::strncmp(p, "rule", 4) != 0)
    return nullptr;
  p += 4;
  if (!take(p, '='))
    return nullptr;
  skip_blanks(p);
  return p;
}

// A header line longer than a line piece goes on in the next pieces; a rule
// is kept up to this length, far beyond any rule TESSORA can hold.
constexpr std::size_t RULE_KEPT = 1024;

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

// The cells of the lines after the header, as one stream of runs.
class RleCells {
public:
  explicit RleCells(PatternPlacer& placer, PatternReading& reading) : placer_(placer), reading_(reading) {}

  enum class Outcome { MORE, END, BAD, FULL };

  // A zero byte is no RLE character: the line is bad, as in every format.
  Outcome read(const char* text, int length) {
    for (const char* p = text; p != text + length; ++p) {
      const char ch = *p;
      if (std::isdigit(static_cast<unsigned char>(ch))) {
        count_ = pattern_clamp(count_ * 10 + (ch - '0'));
        continue;
      }
      if (ch == ' ' || ch == '\t' || ch == '\r')
        continue;
      const long long run = count_ == 0 ? 1 : count_;
      if (ch >= 'p' && ch <= 'y' && !prefix_) {
        // The first letter of a two-letter state; its count waits for it.
        prefix_ = true;
        continue;
      }
      const bool state = ch >= 'A' && ch <= 'X';
      if (prefix_ && !state)
        return Outcome::BAD;
      prefix_ = false;
      count_ = 0;
      if (ch == 'b' || ch == '.') {
        x_ = pattern_clamp(x_ + run);
      } else if (ch == 'o' || state) {
        reading_.multi_state = reading_.multi_state || state;
        if (!placer_.live_run(x_, y_, run))
          return Outcome::FULL;
        x_ = pattern_clamp(x_ + run);
      } else if (ch == '$') {
        y_ = pattern_clamp(y_ + run);
        x_ = 0;
      } else if (ch == '!') {
        return Outcome::END;
      } else {
        return Outcome::BAD;
      }
    }
    return Outcome::MORE;
  }

private:
  PatternPlacer& placer_;
  PatternReading& reading_;
  long long count_ = 0;
  bool prefix_ = false;
  long long x_ = 0;
  long long y_ = 0;
};

} // namespace

bool pattern_rle_header(const char* line, long long& width, long long& height, const char** rest) {
  const char* p = line;
  if (!(take(p, 'x') && take(p, '=') && pattern_read_number(p, width) && take(p, ',') && take(p, 'y') && take(p, '=') &&
        pattern_read_number(p, height)))
    return false;
  if (rest != nullptr)
    *rest = p;
  return true;
}

PatternReading pattern_read_rle(const std::string& path, PatternCellSink& sink) {
  PatternReading reading;
  reading.format_name = "RLE";
  PatternPlacer placer(sink, reading);
  RleCells cells(placer, reading);
  NumberedPieces line(path);
  bool in_comment = false; // also in the later pieces of a long "#" line
  bool in_rule = false;    // in the later pieces of a header with a rule
  bool header_read = false;
  bool positioned = false;
  long long x = 0;
  long long y = 0;
  while (line.next()) {
    if (line.starts_line()) {
      in_rule = false;
      in_comment = line.text()[0] == '#';
      if (in_comment) {
        const char* text = line.text();
        if (std::strncmp(text, "#CXRLE", 6) == 0)
          positioned = read_position(text, x, y) || positioned;
        else if (text[1] == 'C' || text[1] == 'c')
          pattern_add_comment(reading, text + 2);
        else if (text[1] == 'N')
          reading.name = text + 2;
        else if (text[1] == 'O')
          reading.author = text + 2;
      }
    }
    if (in_rule && reading.rule.size() < RULE_KEPT)
      reading.rule.append(line.text(), std::min<std::size_t>(static_cast<std::size_t>(line.length()), RULE_KEPT));
    if (in_comment || in_rule)
      continue;
    if (!header_read) {
      long long width = 0;
      long long height = 0;
      const char* rest = nullptr;
      if (!pattern_rle_header(line.text(), width, height, &rest)) {
        reading.bad_line = line.line_number();
        break;
      }
      header_read = true;
      if (const char* rule = rule_start(rest)) {
        reading.rule = rule;
        in_rule = true;
      } else {
        // The rest of a long header line is passed over.
        in_comment = true;
      }
      if (!positioned) {
        x = -(width / 2);
        y = -(height / 2);
      }
      placer.set_origin(x, y);
      continue;
    }
    const RleCells::Outcome outcome = cells.read(line.text(), line.length());
    if (outcome == RleCells::Outcome::BAD)
      reading.bad_line = line.line_number();
    if (outcome != RleCells::Outcome::MORE)
      break;
  }
  reading.rule = without_trailing_blanks(reading.rule.substr(0, RULE_KEPT));
  return reading;
}
