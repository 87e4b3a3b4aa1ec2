#include "patternui/pattern_formats.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/chromosome.h"
#include "patternui/pattern_file.h"
#include "patternui/pattern_readers.h"
#include "platform/dos.h"
#include "platform/file_stamp.h"
#include "ruletools/rule_text.h"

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

// Formats read elsewhere whose files always begin the same way.
struct ForeignFormat {
  std::string_view start;
  const char* name;
};
constexpr ForeignFormat FOREIGN_FORMATS[] = {
    {"[M2]", "Golly macrocell"},  {"@RULE", "Golly rule file"}, {"#MCell", "MCell pattern"},
    {"\x89PNG", "PNG picture"}, {"GIF8", "GIF picture"},
};

const char* foreign_name_of(const PatternLineReader& first) {
  const std::string_view text(first.text(), static_cast<std::size_t>(first.length()));
  for (const ForeignFormat& format : FOREIGN_FORMATS)
    if (text.substr(0, format.start.size()) == format.start)
      return format.name;
  return nullptr;
}

// The Life 1.05 reader seeds a cell from a piece that does not begin with
// "#" and holds a "*".
bool seeds_a_cell(const PatternLineReader& line) {
  return line.text()[0] != '#' && std::memchr(line.text(), '*', static_cast<std::size_t>(line.length())) != nullptr;
}

// The format by content and name, in one pass over the file that ends as
// soon as a "*" on a cell line makes it Life 1.05. Takes the file over.
PatternFormat scanned_format(std::FILE* file, bool cells_name) {
  PatternLineReader line(file);
  if (!line.next())
    return PatternFormat::LIFE_105;
  PatternFormat format = cells_name ? PatternFormat::PLAINTEXT : PatternFormat::LIFE_105;
  constexpr const char* LIFE_106_HEADER = "#Life 1.06";
  if (std::strncmp(line.text(), LIFE_106_HEADER, std::strlen(LIFE_106_HEADER)) == 0 &&
      blank_from(line.text() + std::strlen(LIFE_106_HEADER))) {
    format = PatternFormat::LIFE_106;
  } else if (line.text()[0] == '!') {
    format = PatternFormat::PLAINTEXT;
  } else if (foreign_name_of(line) != nullptr) {
    format = PatternFormat::FOREIGN;
  } else {
    // Whole "#" lines are passed over, however long: a piece that goes on
    // a "#" line is no header, though the Life 1.05 reader takes it for a
    // row of cells.
    bool more = true;
    bool starts_line = true;
    while (more && (!starts_line || line.text()[0] == '#')) {
      if (seeds_a_cell(line))
        return PatternFormat::LIFE_105;
      starts_line = line.ends_line();
      more = line.next();
    }
    long long width = 0;
    long long height = 0;
    if (more && pattern_rle_header(line.text(), width, height))
      format = PatternFormat::RLE;
  }
  if (format == PatternFormat::LIFE_105)
    return format;
  // Every piece before this one was looked at.
  do {
    if (seeds_a_cell(line))
      return PatternFormat::LIFE_105;
  } while (line.next());
  return format;
}

// A file's stamp and the answer of its name to ".cells": the format found
// holds while both stay as they were.
struct FileStamp {
  DosFileStamp file;
  bool cells_name = false;

  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stamp_of(std::FILE* file, bool cells_name) {
  const std::optional<DosFileStamp> stamp = dos_file_stamp(file);
  if (!stamp)
    return std::nullopt;
  return FileStamp{*stamp, cells_name};
}

// A file modified in the last few seconds may be written again within the
// same tick of the file system's clock, keeping its size and times: its
// format is kept only once it is older. Three seconds outlast the coarsest
// clocks (FAT's two).
constexpr int64_t SETTLED_SECONDS = 3;

bool settled(const FileStamp& stamp) { return dos_file_older_than(stamp.file, SETTLED_SECONDS); }

// The formats of the files scanned last, so that the preview at every key
// and the load after it scan a file once while it stays as it was, and the
// preview's reading of each (its text and notes, which need the whole body)
// once it has been read. A few dozen entries, the oldest replaced first, so
// memory stays fixed.
class FormatMemo {
public:
  struct Entry {
    FileStamp stamp{};
    PatternFormat format = PatternFormat::LIFE_105;
    std::optional<PatternReading> text;
    bool used = false;
  };

  Entry* find(const FileStamp& stamp) {
    for (Entry& entry : entries_)
      if (entry.used && entry.stamp == stamp)
        return &entry;
    return nullptr;
  }
  void keep(const FileStamp& stamp, PatternFormat format) {
    entries_[next_] = {stamp, format, std::nullopt, true};
    next_ = (next_ + 1) % entries_.size();
  }

private:
  std::array<Entry, 32> entries_{};
  std::size_t next_ = 0;
};

FormatMemo memo;

std::optional<FileStamp> stamp_at(const std::string& path) {
  std::FILE* file = dos_open_read(path);
  if (file == nullptr)
    return std::nullopt;
  const std::optional<FileStamp> stamp = stamp_of(file, named_cells(path));
  dos_close(file);
  return stamp;
}

// The entry of a file as it is now, when its format was kept as `format`.
FormatMemo::Entry* memo_entry(const std::optional<FileStamp>& stamp, PatternFormat format) {
  FormatMemo::Entry* entry = stamp ? memo.find(*stamp) : nullptr;
  return entry != nullptr && entry->format == format ? entry : nullptr;
}

} // namespace

PatternFormat pattern_format_of(const std::string& path) {
  std::FILE* file = dos_open_read(path);
  if (file == nullptr)
    return PatternFormat::LIFE_105;
  const bool cells_name = named_cells(path);
  const std::optional<FileStamp> stamp = stamp_of(file, cells_name);
  if (stamp) {
    if (const FormatMemo::Entry* known = memo.find(*stamp)) {
      dos_close(file);
      return known->format;
    }
  }
  const PatternFormat format = scanned_format(file, cells_name);
  if (stamp && settled(*stamp))
    memo.keep(*stamp, format);
  return format;
}

const char* pattern_foreign_name(const std::string& path) {
  PatternLineReader line(dos_open_read(path));
  return line.next() ? foreign_name_of(line) : nullptr;
}

PatternReading pattern_read_text(PatternFormat format, const std::string& path) {
  const std::optional<FileStamp> before = stamp_at(path);
  if (const FormatMemo::Entry* entry = memo_entry(before, format); entry != nullptr && entry->text)
    return *entry->text;
  PatternNoCells none;
  PatternReading reading = pattern_read(format, path, none);
  // Kept only when the file read was the one looked at before, unchanged.
  const std::optional<FileStamp> after = stamp_at(path);
  if (FormatMemo::Entry* entry = memo_entry(after, format); entry != nullptr && after == before)
    entry->text = reading;
  return reading;
}

PatternReading pattern_read(PatternFormat format, const std::string& path, PatternCellSink& sink) {
  switch (format) {
  case PatternFormat::FOREIGN: {
    PatternReading reading;
    reading.foreign = pattern_foreign_name(path);
    return reading;
  }
  case PatternFormat::RLE: return pattern_read_rle(path, sink);
  case PatternFormat::PLAINTEXT: return pattern_read_plaintext(path, sink);
  case PatternFormat::LIFE_106: return pattern_read_life_106(path, sink);
  case PatternFormat::LIFE_105: break;
  }
  return {};
}

bool pattern_rule_in_force(const std::string& rule) {
  RuleGenes genes;
  std::string problem;
  if (!rule_text_read(rule, genes, problem))
    return false;
  RuleGenes in_force;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    in_force[static_cast<std::size_t>(gene)] = chromosome_gene_behaviour(PROGRAM_CHROMOSOME, gene);
  return rule_births(genes) == rule_births(in_force) && rule_survivals(genes) == rule_survivals(in_force);
}

std::vector<std::string> pattern_preview_lines(const PatternReading& reading) {
  std::vector<std::string> notes;
  if (!reading.rule.empty()) {
    // A line no longer than the others: a rule too long for it is cut.
    const std::string after = pattern_rule_in_force(reading.rule) ? "" : ", not the current rule";
    const std::string head = "rule ";
    const std::size_t room = static_cast<std::size_t>(PATTERN_PIECE_MAX) - head.size() - after.size();
    const std::string shown = reading.rule.size() <= room ? reading.rule : reading.rule.substr(0, room - 1) + "~";
    notes.push_back(head + shown + after);
  }
  if (reading.foreign != nullptr)
    notes.push_back(std::string(reading.foreign) + ": not read here");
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
