/*
 * Gets a pattern's cells by letting the real loader seed the engine's shared update list, then
 * reading that list back. Text and rule come from separate readings of the file beforehand.
 * Whatever the grid and lists held is lost, as both are cleared before and after.
 */
#include "patternui/pattern_cells.h"

#include <algorithm>

#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_file.h"
#include "patternui/pattern_lines.h"
#include "platform/dos.h"
#include "screen/items.h"

namespace {

// The text of the first "#R" line, blanks around it aside.
std::string life_105_rule(const std::string& path) {
  PatternLineReader line(dos_open_read(path));
  while (line.next()) {
    if (line.text()[0] != '#' || line.text()[1] != 'R')
      continue;
    std::string rule(line.text() + 2);
    // For a blank rule this erase empties the string; the next search then gives npos, and npos +
    // 1 wraps to 0, still a valid position.
    rule.erase(0, rule.find_first_not_of(" \t"));
    rule.erase(rule.find_last_not_of(" \t\r") + 1);
    return rule;
  }
  return {};
}

} // namespace

PatternContent pattern_content(const std::string& path) {
  PatternContent content;
  content.format = pattern_format_of(path);
  if (content.format == PatternFormat::LIFE_105) {
    ItemArray lines;
    PatternFile().read_description(lines, path);
    // The description comes padded with empty lines to DESCRIPTION_LINES, so those at the end are
    // dropped.
    for (int i = 0; i < lines.count(); ++i) content.text.comments.emplace_back(lines.at(i).text());
    while (!content.text.comments.empty() && content.text.comments.back().empty()) content.text.comments.pop_back();
    content.rule = life_105_rule(path);
  } else {
    PatternNoCells none;
    content.reading = pattern_read(content.format, path, none);
    content.text = {content.reading.name, content.reading.author, content.reading.comments};
    content.rule = content.reading.rule;
  }

  grid_clear();
  list_clear_all();
  list_start_new_list(UPDATE_LIST);
  PatternFile().load(path);
  list_set_list_end(UPDATE_LIST);
  list_reset_list_index(UPDATE_LIST);
  while (list_index(UPDATE_LIST) != list_end(UPDATE_LIST)) {
    PatternCell cell;
    list_next_update(cell.first, cell.second);
    content.cells.push_back(cell);
  }
  // Overlapping Life 1.05 blocks list a cell twice, and unique drops only neighbouring repeats, so
  // the sort must come first.
  std::sort(content.cells.begin(), content.cells.end());
  content.cells.erase(std::unique(content.cells.begin(), content.cells.end()), content.cells.end());
  grid_clear();
  list_clear_all();
  return content;
}
