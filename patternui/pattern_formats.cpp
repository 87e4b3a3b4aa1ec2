#include "patternui/pattern_formats.h"

#include <cctype>
#include <cstring>

#include "patternui/pattern_file.h"
#include "patternui/pattern_readers.h"
#include "platform/dos.h"

namespace {

bool blank_from(const char* text) {
  for (; *text != '\0'; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text)))
      return false;
  return true;
}

bool named_cells(const std::string& path) {
  constexpr std::string_view SUFFIX = ".cells";
  if (path.size() < SUFFIX.size())
    return false;
  for (std::size_t i = 0; i < SUFFIX.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - SUFFIX.size() + i])) != SUFFIX[i])
      return false;
  return true;
}

// What the content and name suggest, before the "*" check.
PatternFormat suggested_format(const std::string& path) {
  PatternLineReader line(dos_open_read(path));
  if (!line.next())
    return PatternFormat::LIFE_105;
  constexpr const char* LIFE_106_HEADER = "#Life 1.06";
  if (std::strncmp(line.text(), LIFE_106_HEADER, std::strlen(LIFE_106_HEADER)) == 0 &&
      blank_from(line.text() + std::strlen(LIFE_106_HEADER)))
    return PatternFormat::LIFE_106;
  if (line.text()[0] == '!')
    return PatternFormat::PLAINTEXT;
  bool more = true;
  while (more && line.text()[0] == '#') more = line.next();
  long long width = 0;
  long long height = 0;
  if (more && pattern_rle_header(line.text(), width, height))
    return PatternFormat::RLE;
  return named_cells(path) ? PatternFormat::PLAINTEXT : PatternFormat::LIFE_105;
}

// Whether the Life 1.05 reader would seed a cell from the file: a "*" in a
// piece that does not begin with "#".
bool seeds_as_life_105(const std::string& path) {
  PatternLineReader line(dos_open_read(path));
  while (line.next())
    if (line.text()[0] != '#' && std::memchr(line.text(), '*', static_cast<std::size_t>(line.length())) != nullptr)
      return true;
  return false;
}

} // namespace

PatternFormat pattern_format_of(const std::string& path) {
  const PatternFormat format = suggested_format(path);
  if (format == PatternFormat::LIFE_105 || seeds_as_life_105(path))
    return PatternFormat::LIFE_105;
  return format;
}

PatternReading pattern_read(PatternFormat format, const std::string& path, PatternCellSink& sink) {
  switch (format) {
  case PatternFormat::RLE: return pattern_read_rle(path, sink);
  case PatternFormat::PLAINTEXT: return pattern_read_plaintext(path, sink);
  case PatternFormat::LIFE_106: return pattern_read_life_106(path, sink);
  case PatternFormat::LIFE_105: break;
  }
  return {};
}

std::vector<std::string> pattern_preview_lines(const PatternReading& reading) {
  std::vector<std::string> notes;
  if (reading.multi_state)
    notes.emplace_back("more than two states: every state but 0 shown alive");
  if (reading.cut)
    notes.push_back("pattern " + std::to_string(reading.right - reading.left + 1) + " x " +
                    std::to_string(reading.bottom - reading.top + 1) + ": cut to the grid");
  if (reading.bad_line != 0)
    notes.push_back("line " + std::to_string(reading.bad_line) + ": not " + reading.format_name + ", rest ignored");

  std::vector<std::string> lines;
  for (const std::string* head : {&reading.name, &reading.author})
    if (!head->empty())
      lines.push_back(*head);
  const std::size_t room = static_cast<std::size_t>(DESCRIPTION_LINES) - notes.size();
  for (const std::string& comment : reading.comments) {
    if (lines.size() >= room)
      break;
    lines.push_back(comment);
  }
  lines.resize(std::min(lines.size(), room));
  lines.insert(lines.end(), notes.begin(), notes.end());
  return lines;
}
