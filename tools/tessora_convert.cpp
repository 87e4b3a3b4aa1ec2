// tessora-convert: rules and patterns between TESSORA's files and the
// notations and formats in use elsewhere.
//
//   tessora-convert rule SOURCE [-o FILE]
//   tessora-convert pattern IN [-o OUT] [--to rle|lif|cells|lif106] [--rule RULE]
//
// Bad input gives one line naming the file (and line) and status 2; an
// output file is written whole or not at all.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "patternui/pattern_cells.h"
#include "platform/dos.h"
#include "ruletools/rule_files.h"
#include "ruletools/rule_text.h"

namespace {

constexpr int BAD_INPUT = 2;

const char* const USAGE =
    "usage: tessora-convert rule SOURCE [-o FILE]\n"
    "       tessora-convert pattern IN [-o OUT] [--to rle|lif|cells|lif106] [--rule RULE]\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "tessora-convert: %s\n", message.c_str());
  return BAD_INPUT;
}

// The file's first `limit` bytes; false when it cannot be opened or read.
bool read_start(const std::string& path, std::size_t limit, std::string& bytes) {
  std::FILE* file = dos_open_read(path);
  if (file == nullptr)
    return false;
  bytes.resize(limit);
  const long got = dos_read(file, bytes.data(), limit);
  dos_close(file);
  if (got < 0)
    return false;
  bytes.resize(static_cast<std::size_t>(got));
  return true;
}

// Written whole to a fresh temporary beside the target and put in its
// place, or not at all.
int write_output(const std::string& path, std::string_view bytes) {
  DosReplacement replacement(path);
  std::FILE* file = replacement.file();
  if (file == nullptr || dos_write(file, bytes.data(), bytes.size()) != static_cast<long>(bytes.size()) ||
      !dos_commit(file) || !replacement.close() || !replacement.put_in_place())
    return fail(path + ": cannot write");
  return 0;
}

// Rule text rather than the name of a file: a MAP, or text that begins as
// rule text with at most the one slash between birth and survival.
bool rule_text_meant(const std::string& source) {
  return source.rfind("MAP", 0) == 0 ||
         (rule_text_recognised(source) && std::count(source.begin(), source.end(), '/') <= 1);
}

// A rule file as the program reads it, or else rule text.
int convert_rule(const std::string& source, const std::string& output) {
  RuleGenes genes;
  std::string problem;
  std::string bytes;
  if (read_start(source, RULE_FILE_SIZE + 1, bytes)) {
    if (!rule_file_decode(bytes, genes, problem))
      return fail(source + ":1: " + problem);
  } else if (!rule_text_meant(source)) {
    return fail(source + ": cannot open, and not rule text");
  } else if (!rule_text_read(source, genes, problem)) {
    return fail(source + ": " + problem);
  }
  if (const auto text = rule_text_isotropic(genes))
    std::printf("%s: %s\n", rule_is_totalistic(genes) ? "B/S" : "Hensel", text->c_str());
  std::printf("MAP: %s\n", rule_text_map(genes).c_str());
  if (output.empty())
    return 0;
  return write_output(output, rule_file_encode(genes));
}

int convert_pattern(const std::string& input, const std::string& output, const std::string& to,
                    const std::string& rule_source) {
  std::string rule;
  if (!rule_source.empty()) {
    RuleGenes genes;
    std::string problem;
    if (!rule_text_read(rule_source, genes, problem))
      return fail(rule_source + ": " + problem);
    rule = rule_text(genes);
  }
  std::string ignored;
  if (!read_start(input, 1, ignored))
    return fail(input + ": cannot open");
  const PatternContent content = pattern_content(input);
  if (content.reading.bad_line != 0)
    return fail(input + ":" + std::to_string(content.reading.bad_line) + ": not " + content.reading.format_name);
  if (content.reading.cut)
    std::fprintf(stderr, "tessora-convert: %s: cells outside the grid left out\n", input.c_str());

  std::string text;
  if (to == "rle")
    text = pattern_write_rle(content.cells, content.text, rule);
  else if (to == "lif")
    text = pattern_write_life_105(content.cells, content.text);
  else if (to == "cells")
    text = pattern_write_plaintext(content.cells, content.text);
  else if (to == "lif106")
    text = pattern_write_life_106(content.cells, content.text);
  else
    return fail("unknown format " + to + " (rle, lif, cells or lif106)");
  if (output.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  return write_output(output, text);
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2 || (args[0] != "rule" && args[0] != "pattern")) {
    std::fputs(USAGE, stderr);
    return BAD_INPUT;
  }
  std::string output;
  std::string to = "rle";
  std::string rule;
  for (std::size_t i = 2; i < args.size(); i += 2) {
    const bool for_patterns = args[i] == "--to" || args[i] == "--rule";
    if ((args[i] != "-o" && !for_patterns) || (for_patterns && args[0] != "pattern") || i + 1 >= args.size()) {
      std::fputs(USAGE, stderr);
      return BAD_INPUT;
    }
    (args[i] == "-o" ? output : args[i] == "--to" ? to : rule) = args[i + 1];
  }
  return args[0] == "rule" ? convert_rule(args[1], output) : convert_pattern(args[1], output, to, rule);
}
