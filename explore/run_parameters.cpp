/*
 * Writes a run's parameters as key=value lines under a fixed first line, and reads them back
 * strictly: an unknown key, a malformed number or a value out of range refuses the whole text.
 * Writer and reader have to change together, since the reader expects the writer's eight fields.
 * The slice arithmetic turns a shard into the first rule number it covers.
 */
#include "explore/run_parameters.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view FIRST_LINE = "tessora-explore run";

// to_chars gives the shortest text that reads back as the same double, 0.3 as "0.3", so a density
// taken from the text compares equal in same_run.
std::string number_text(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

// from_chars may stop before the end, so the end is checked too: "12x", an empty text and a number
// too large for the type are all refused.
template <typename Number> bool read_number(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

} // namespace

uint64_t shard_first(uint64_t count, const Shard& shard) {
  // count * (number - 1) / of: with count = q * of + r that is
  // q * (number - 1) + r * (number - 1) / of, within 64 bits while `of` is
  // below 2^32.
  const uint64_t slices = shard.number - 1;
  // With count 10 in 3 slices the firsts are 0, 3 and 6; number 4 gives 3 * 3 + 1 * 3 / 3 = 10,
  // which shard_end uses as the end of the last slice.
  return count / shard.of * slices + count % shard.of * slices / shard.of;
}

std::string run_parameters_text(const RunParameters& p) {
  std::ostringstream text;
  text << FIRST_LINE << "\nfamily=" << p.family << "\ncount=" << p.count << "\nseed=" << p.seed
       << "\nsoups=" << p.trial.soups << "\ndensity=" << number_text(p.trial.density)
       << "\ngenerations=" << p.trial.generations << "\ntop=" << p.top << "\nshard=" << p.shard.number << '/'
       << p.shard.of << '\n';
  return text.str();
}

bool run_parameters_read(const std::string& text, RunParameters& p, std::string& problem) {
  std::istringstream lines(text);
  std::string line;
  int fields = 0;
  bool good = std::getline(lines, line) && line == FIRST_LINE;
  while (good && std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      good = false;
      break;
    }
    const std::string_view key = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);
    ++fields;
    if (key == "family") {
      p.family = value;
    } else if (key == "count") {
      good = read_number(value, p.count);
    } else if (key == "seed") {
      good = read_number(value, p.seed);
    } else if (key == "soups") {
      good = read_number(value, p.trial.soups);
    } else if (key == "density") {
      good = read_number(value, p.trial.density);
    } else if (key == "generations") {
      good = read_number(value, p.trial.generations);
    } else if (key == "top") {
      good = read_number(value, p.top);
    } else if (key == "shard") {
      const std::size_t slash = value.find('/');
      good = slash != std::string_view::npos && read_number(value.substr(0, slash), p.shard.number) &&
             read_number(value.substr(slash + 1), p.shard.of);
    } else {
      good = false;
    }
  }
  // The field count refuses a text cut short after a whole line. On failure p may already hold
  // some of the values read.
  if (!good || fields != 8 || !run_parameters_in_range(p)) {
    problem = "not a run description of tessora-explore";
    return false;
  }
  return true;
}

bool same_run(const RunParameters& a, const RunParameters& b) {
  return a.family == b.family && a.count == b.count && a.seed == b.seed && a.trial.soups == b.trial.soups &&
         a.trial.density == b.trial.density && a.trial.generations == b.trial.generations && a.top == b.top;
}

bool run_parameters_in_range(const RunParameters& p) {
  // Each test states what must hold, so a density of NaN fails. With shard.of at most count, no
  // slice is empty.
  return p.count >= 1 && p.count <= MAX_COUNT && p.trial.soups >= 1 && p.trial.soups <= MAX_SOUPS &&
         p.trial.density >= MIN_DENSITY && p.trial.density <= 1 && p.trial.generations >= 1 &&
         p.trial.generations <= MAX_GENERATIONS && p.top >= 0 && p.top <= MAX_TOP && p.shard.of >= 1 &&
         p.shard.of <= p.count && p.shard.number >= 1 && p.shard.number <= p.shard.of;
}
