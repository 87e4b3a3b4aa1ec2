/*
 * Reads a command line against a tool's table in two passes: the first only looks for a request
 * for help or the version, the second checks each argument and calls its setter. The outcome
 * travels as a CommandReading, which command_line_answer turns into output and an exit status, or
 * into nothing when the program should go on. The usage text is built from the same table, so an
 * option added there is both parsed and listed.
 */
#include "platform/front/command_line.h"

#include "platform/front/tool_message.h"

#include <algorithm>
#include <cstdio>

namespace {

bool is_help(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// An argument of two characters or more that begins with '-' names an
// option; "-" alone is an operand (the key that types it, the directory of
// that name).
bool is_option(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

const CommandOption* find_option(const CommandLine& line, std::string_view name) {
  for (const CommandOption& option : line.options)
    if (option.name == name)
      return &option;
  return nullptr;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

constexpr std::size_t USAGE_WIDTH = 79;

// `text` after a first line that is already `column` wide: its words
// wrapped to the usage's width, every further line indented to the column;
// a '\n' in the text starts a new line.
void append_wrapped(std::string& out, std::string_view text, std::size_t column) {
  std::size_t at = column;
  bool line_start = true;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no separator left, npos is clamped to the text's size: the last word ends there and
    // start then passes the size, which ends the loop.
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // Runs of spaces give empty words, which are skipped, so they collapse to a single space.
    if (!word.empty()) {
      // The 1 is the joining space: with `at` at 75, a word of 3 ends at 79 and stays, while one
      // of 4 would reach 80 and wraps. A word too long for the width is not split, since it is
      // placed whole at the start of a line.
      if (!line_start && at + 1 + word.size() > USAGE_WIDTH) {
        out += '\n';
        out.append(column, ' ');
        at = column;
        line_start = true;
      }
      if (!line_start) {
        out += ' ';
        ++at;
      }
      out.append(word);
      at += word.size();
      line_start = false;
    }
    if (end < text.size() && text[end] == '\n') {
      out += '\n';
      out.append(column, ' ');
      at = column;
      line_start = true;
    }
    start = end + 1;
  }
  out += '\n';
}

} // namespace

CommandReading command_line_parse(const CommandLine& line, int argc, const char* const* argv) {
  // This pass finishes before any setter runs. It does not know which arguments are values, so a
  // --help standing where an option's value belongs still asks for help.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--")
      break;
    if (is_help(arg))
      return {CommandReading::HELP, {}};
    if (arg == "--version")
      return {CommandReading::VERSION, {}};
  }
  const auto refused = [](std::string message) { return CommandReading{CommandReading::REFUSED, std::move(message)}; };
  std::vector<const CommandOption*> given;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    if (options_end || !is_option(arg)) {
      if (!line.operand)
        return refused("unexpected argument " + quoted(arg) + " (see --help)");
      if (auto error = line.operand(arg))
        return refused(*error);
      continue;
    }
    std::optional<std::string_view> value;
    // Splits at the first '=' only: "--name=a=b" gives the value "a=b", and "--name=" gives an
    // empty value that still counts as given. A short option is not split, so "-o=x" is looked up
    // whole.
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    // "--help=x" arrives here, its value already cut off; a bare --help before the first "--" was
    // answered by the first pass.
    if (is_help(arg) || arg == "--version")
      return refused(std::string(arg) + " takes no value");
    const CommandOption* option = find_option(line, arg);
    if (!option)
      return refused("unknown option " + quoted(arg) + " (see --help)");
    if (option->value.empty()) {
      if (value)
        return refused(std::string(arg) + " takes no value");
    } else if (!value) {
      if (i + 1 == argc)
        return refused(std::string(arg) + " needs a value");
      // The next argument is taken whatever it looks like, even with a leading '-', and the
      // increment keeps the loop from reading it again.
      value = argv[++i];
    }
    // Compares table entries by address, and before the setter, so a refused second value never
    // replaces the first.
    if (option->once && std::find(given.begin(), given.end(), option) != given.end())
      return refused(std::string(arg) + " given twice");
    given.push_back(option);
    // Setters run as the arguments are read: those ahead of a refused argument have already taken
    // effect.
    if (auto error = option->set(value.value_or("")))
      return refused(*error);
  }
  return {};
}

std::string command_line_usage(const CommandLine& line) {
  struct Entry {
    std::string left, help;
  };
  // Gathered before anything is written, because the help column depends on the widest left part.
  std::vector<Entry> entries;
  for (const CommandOperand& operand : line.operands)
    entries.push_back({operand.name, operand.help});
  for (const CommandOption& option : line.options)
    entries.push_back({option.name + (option.value.empty() ? "" : " " + option.value), option.help});
  entries.push_back({"-h, --help", "this text"});
  entries.push_back({"--version", "the version"});
  std::size_t width = 0;
  for (const Entry& entry : entries)
    width = std::max(width, entry.left.size());
  // Two spaces of indent and at least two of gap. If "-h, --help" (10) is the widest, the column
  // is 14 and "--version" (9) is padded with 3 spaces.
  const std::size_t column = 2 + width + 2;

  std::string out = "usage: " + line.synopsis + "\n";
  if (!line.about.empty())
    out += "\n" + line.about;
  out += "\n";
  for (const Entry& entry : entries) {
    out += "  " + entry.left;
    out.append(column - 2 - entry.left.size(), ' ');
    append_wrapped(out, entry.help, column);
  }
  // Copied without wrapping and with no newline added after it, so the text brings its own.
  if (!line.epilogue.empty())
    out += "\n" + line.epilogue;
  return out;
}

int command_line_refuse(const CommandLine& line, std::string_view message) {
  tool_message(line.tool, message);
  return COMMAND_LINE_REFUSED;
}

std::optional<int> command_line_answer(const CommandLine& line, const CommandReading& reading) {
  switch (reading.kind) {
  case CommandReading::RUN:
    return std::nullopt;
  case CommandReading::HELP:
    std::fputs(command_line_usage(line).c_str(), stdout);
    return 0;
  case CommandReading::VERSION:
    std::printf("TESSORA %s\n", TESSORA_VERSION);
    return 0;
  case CommandReading::REFUSED:
    break;
  }
  return command_line_refuse(line, reading.refusal);
}

std::optional<int> command_line_read(const CommandLine& line, int argc, const char* const* argv) {
  return command_line_answer(line, command_line_parse(line, argc, argv));
}

std::string command_line_choices(const std::vector<std::string>& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Only the last joint is " or ": two choices give "a or b", a single one stands alone, and
    // none gives an empty string.
    if (i > 0)
      text += i + 1 == choices.size() ? " or " : ", ";
    text += choices[i];
  }
  return text;
}
