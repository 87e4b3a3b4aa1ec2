// What the page's share links hold: the rule the program runs, as rule
// text, and the starting pattern of the run, as RLE; and the checks a
// link's texts pass before they join the working directory.
#pragma once

#include "platform/front/front_end.h"
#include "patternui/pattern_writers.h"

#include <string>
#include <vector>

// Watches the program through the front-end tools' seat: each time a new
// starting pattern has been set up, its live cells are kept (the grid shows
// generation 0 when the run screen's counter first leaves 0).
class StartingPattern final : public FrontEndTools {
public:
  void observe() override;
  void presented(int64_t) override {}
  void key(Hotkey, int64_t) override {}
  const std::string& notice() const override { return notice_; }

  // The pattern as RLE, empty before the first run screen or when it had no
  // live cell.
  std::string rle() const;

private:
  int32_t counter_seen_ = 0;
  std::vector<PatternCell> cells_;
  std::string notice_; // nothing to say
};

// The program's rule as the shortest rule text that holds it; empty when it
// holds a code that is none of on, off, keep and flip, which no rule text
// gives.
std::string share_rule_text();

// Why this text cannot be a shared rule (it is not rule text, or holds no
// rule the genes can), or empty when it can.
std::string share_rule_problem(const std::string& text);

// Why the file at `path` cannot be a shared pattern (it is not RLE, or a line
// of it is not), or empty when it can.
std::string share_rle_problem(const std::string& path);
