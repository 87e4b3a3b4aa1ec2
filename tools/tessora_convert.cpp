// tessora-convert: rules and patterns between TESSORA's files and the
// notations and formats in use elsewhere.
//
//   tessora-convert rule SOURCE [-o FILE]
//   tessora-convert pattern IN [-o OUT] [--to rle|lif|cells|lif106] [--rule RULE]
//
// Bad input gives one line naming the file (and line) and status 2; an
// output file is written whole or not at all.
#include <algorithm>
#include <optional>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "patternui/pattern_cells.h"
#include "platform/front/command_line.h"
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/front/backend.h"
#include "platform/front/tool_message.h"
#include "ruletools/rule_files.h"
#include "ruletools/rule_text.h"

namespace {

constexpr int BAD_INPUT = 2;

constexpr const char* TOOL = "tessora-convert";

int fail(const std::string& message) {
  tool_message(TOOL, message);
  return BAD_INPUT;
}

using Cells = std::vector<PatternCell>;

// The formats --to writes, by the names it gives them, the default first.
struct OutputFormat {
  const char* name;
  std::string (*write)(const Cells&, const PatternText&, const std::string& rule);
};
constexpr OutputFormat FORMATS[] = {
    {"rle", pattern_write_rle},
    {"lif", pattern_write_life_105},
    {"cells", [](const Cells& cells, const PatternText& text, const std::string&) { return pattern_write_plaintext(cells, text); }},
    {"lif106", [](const Cells& cells, const PatternText& text, const std::string&) { return pattern_write_life_106(cells, text); }},
};

const OutputFormat* format_named(std::string_view name) {
  for (const OutputFormat& format : FORMATS)
    if (name == format.name)
      return &format;
  return nullptr;
}

std::vector<std::string> format_names() {
  std::vector<std::string> names;
  for (const OutputFormat& format : FORMATS)
    names.emplace_back(format.name);
  return names;
}

// Written whole to a fresh temporary beside the target and put in its
// place, or not at all.
int write_output(const std::string& path, std::string_view bytes) {
  std::string why;
  return file_output_whole(path, bytes, why) ? 0 : fail(why);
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
  if (file_input_start(source, RULE_FILE_SIZE + 1, bytes, problem)) {
    long line = 0;
    if (!rule_file_decode(bytes, genes, problem, &line))
      return fail(source + ":" + std::to_string(line) + ": " + problem);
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

int convert_pattern(const std::string& input, const std::string& output, const OutputFormat& to,
                    const std::string& rule_source) {
  // The source's own rule goes along unless another is asked for.
  std::string rule;
  if (!rule_source.empty()) {
    RuleGenes genes;
    std::string problem;
    if (!rule_text_read(rule_source, genes, problem))
      return fail(rule_source + ": " + problem);
    rule = rule_text(genes);
  }
  std::string ignored, why;
  if (!file_input_start(input, 1, ignored, why))
    return fail(why);
  // A format read elsewhere is refused even where the loader would take
  // stray cells from it.
  if (const char* foreign = pattern_foreign_name(input))
    return fail(input + ": " + foreign + ", not read here");
  const PatternContent content = pattern_content(input);
  if (content.reading.bad_line != 0)
    return fail(input + ":" + std::to_string(content.reading.bad_line) + ": not " + content.reading.format_name);
  if (content.reading.cut)
    tool_message(TOOL, input + ": cells outside the grid left out");

  if (rule_source.empty())
    rule = content.rule;
  const std::string text = to.write(content.cells, content.text, rule);
  if (output.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  return write_output(output, text);
}

struct Request {
  std::string command; // rule or pattern
  std::optional<std::string> source;
  std::string output;
  const OutputFormat* to = &FORMATS[0];
  bool to_given = false;
  std::string rule;
};

CommandLine convert_command_line(Request& request) {
  CommandLine line;
  line.tool = TOOL;
  std::string formats;
  for (const std::string& name : format_names())
    formats += (formats.empty() ? "" : "|") + name;
  line.synopsis = "tessora-convert rule SOURCE [-o FILE]\n"
                  "       tessora-convert pattern IN [-o OUT] [--to " + formats + "] [--rule RULE]";
  line.about = "Converts a rule (a rule file, or rule text) to its notations, or a pattern\n"
               "between the formats TESSORA reads.\n";
  line.operands = {{"SOURCE", "a rule file, or rule text (B3/S23, B2-a/S12, MAP...)"},
                   {"IN", "a pattern file of any format TESSORA reads"}};
  line.options = {
      {"-o", "FILE", "writes the rule file or the pattern there (a pattern goes to standard output without it)",
       [&request](std::string_view value) -> std::optional<std::string> {
         if (value.empty())
           return std::string("-o needs a value");
         request.output = value;
         return std::nullopt;
       }},
      {"--to", "FORMAT", "the pattern's format: " + command_line_choices(format_names()) + " (default " + FORMATS[0].name + ")",
       [&request](std::string_view value) -> std::optional<std::string> {
         request.to = format_named(value);
         request.to_given = true;
         if (!request.to)
           return "unknown format '" + std::string(value) + "' (" + command_line_choices(format_names()) + ")";
         return std::nullopt;
       }},
      {"--rule", "RULE", "the rule an RLE pattern names in its header",
       [&request](std::string_view value) -> std::optional<std::string> {
         request.rule = value;
         return std::nullopt;
       }},
  };
  line.operand = [&request](std::string_view arg) -> std::optional<std::string> {
    if (request.command.empty()) {
      if (arg != "rule" && arg != "pattern")
        return "unknown command '" + std::string(arg) + "' (rule or pattern)";
      request.command = arg;
    } else if (!request.source) {
      request.source = arg;
    } else {
      return "unexpected argument '" + std::string(arg) + "' (see --help)";
    }
    return std::nullopt;
  };
  return line;
}

} // namespace

int main(int argc, char** argv) {
  platform_ignore_write_signals();
  Request request;
  const CommandLine line = convert_command_line(request);
  if (const auto status = command_line_read(line, argc, argv))
    return *status;
  if (request.command.empty())
    return command_line_refuse(line, "no command: rule or pattern (see --help)");
  if (!request.source)
    return command_line_refuse(line, request.command + (request.command == "rule" ? " needs SOURCE" : " needs IN"));
  if (request.command == "rule") {
    if (request.to_given || !request.rule.empty())
      return command_line_refuse(line, std::string(request.to_given ? "--to" : "--rule") + " is for patterns only");
    return convert_rule(*request.source, request.output);
  }
  return convert_pattern(*request.source, request.output, *request.to, request.rule);
}
