/*
 * Writes a rule's object sightings as CSV lines, reads such lines back, and totals them by object
 * code. Both readers, one for objects.csv lines and one for a whole census, end in add, which
 * keeps one row per code in an ordered map; text then sorts and prints the rows. The first rule,
 * soup and run of a row come from whichever line brought its code first, not from the smallest
 * number, so lines must be added in rule order.
 */
#include "explore/census.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

const char* const OBJECTS_HEADER = "index,code,count,soup\n";
const char* const CENSUS_HEADER = "code,kind,period,dx,dy,cells,count,rules,first_rule,first_soup\n";

namespace {

constexpr const char* CENSUS_HEADER_RUNS = "code,kind,period,dx,dy,cells,count,rules,first_run,first_rule,first_soup\n";

// The fields are views into `line`, whose text must outlive them. Quotes get no special treatment.
// Empty fields are kept: "a," gives two and an empty line gives one.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = line.find(',', at);
    fields.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos)
      return fields;
    at = comma + 1;
  }
}

// from_chars stops at the first character that does not fit, so the end check is what refuses
// "12x". A number too large for the type fails through `error`.
template <typename Number> bool number_from(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

int kind_rank(ObjectKind kind) { return static_cast<int>(kind); }

// A field as CSV has it: quoted, its quotes doubled, where it holds a
// comma, a quote or a line break.
std::string csv_field(const std::string& text) {
  // Plain text is returned as it is; otherwise a"b becomes "a""b" with the outer quotes.
  if (text.find_first_of(",\"\r\n") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (const char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

} // namespace

std::string objects_lines(uint64_t index, const std::vector<ObjectSighting>& sightings) {
  std::string lines;
  for (const ObjectSighting& sighting : sightings) {
    char head[32];
    std::snprintf(head, sizeof head, "%" PRIu64 ",", index);
    // first_soup counts from 0 here and from 1 in the file.
    lines += head + sighting.code + "," + std::to_string(sighting.count) + "," +
             std::to_string(sighting.first_soup + 1) + "\n";
  }
  return lines;
}

// `index` may be set even when a later field makes the line fail, so it means something only on
// true.
bool objects_line_index(std::string_view line, uint64_t& index) {
  const std::vector<std::string_view> fields = fields_of(line);
  uint64_t count;
  int soup;
  return fields.size() == 4 && number_from(fields[0], index) && object_code_read(fields[1]) &&
         number_from(fields[2], count) && count >= 1 && number_from(fields[3], soup) && soup >= 1;
}

void Census::add(const ObjectCode& code, uint64_t count, uint64_t rules, uint64_t first_rule, int first_soup,
                 const std::string& run) {
  const auto [at, fresh] = rows_.try_emplace(code.code);
  Row& row = at->second;
  if (fresh) {
    row.code = code;
    row.first_rule = first_rule;
    row.first_soup = first_soup;
    row.first_run = run;
  }
  row.count += count;
  row.rules += rules;
}

bool Census::add_objects_line(std::string_view line) {
  const std::vector<std::string_view> fields = fields_of(line);
  uint64_t index, count;
  int soup;
  if (fields.size() != 4 || !number_from(fields[0], index) || !number_from(fields[2], count) ||
      !number_from(fields[3], soup))
    return false;
  const std::optional<ObjectCode> code = object_code_read(fields[1]);
  if (!code)
    return false;
  // Each line counts as one rule, which holds because a rule has one line per code.
  add(*code, count, 1, index, soup, "");
  return true;
}

// Columns 1 to 5 are not read back, since the code yields them again. Lines before a bad one stay
// added, so a census that got false here is no longer usable.
bool Census::add_census_text(std::string_view text, const std::string& run) {
  const std::string_view header = CENSUS_HEADER;
  if (!text.starts_with(header))
    return false;
  for (std::size_t at = header.size(); at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      return false;
    const std::vector<std::string_view> fields = fields_of(text.substr(at, end - at));
    at = end + 1;
    uint64_t count, rules, first_rule;
    int first_soup;
    if (fields.size() != 10 || !number_from(fields[6], count) || !number_from(fields[7], rules) ||
        !number_from(fields[8], first_rule) || !number_from(fields[9], first_soup))
      return false;
    const std::optional<ObjectCode> code = object_code_read(fields[0]);
    if (!code)
      return false;
    add(*code, count, rules, first_rule, first_soup, run);
  }
  return true;
}

std::string Census::text(bool runs) const {
  std::vector<const Row*> order;
  for (const auto& [code, row] : rows_)
    order.push_back(&row);
  // The map hands the rows over in code order and the stable sort keeps that order among rows
  // equal in kind and count.
  std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) {
    if (a->code.kind != b->code.kind)
      return kind_rank(a->code.kind) < kind_rank(b->code.kind);
    return a->count > b->count;
  });
  std::string text = runs ? CENSUS_HEADER_RUNS : CENSUS_HEADER;
  for (const Row* row : order) {
    char line[160];
    std::snprintf(line, sizeof line, ",%s,%d,%d,%d,%d,%" PRIu64 ",%" PRIu64 ",", object_kind_name(row->code.kind),
                  row->code.period, row->code.dx, row->code.dy, row->code.cells, row->count, row->rules);
    // A code can be very long, so it is joined as a string and stays out of the fixed buffer.
    text += row->code.code + line;
    if (runs)
      text += csv_field(row->first_run) + ",";
    text += std::to_string(row->first_rule) + "," + std::to_string(row->first_soup) + "\n";
  }
  return text;
}
