// The command line of every executable, read one way: options as
// "--name value" or "--name=value" (a short option "-o value"), "--" ending
// the options, a lone "-" an operand; --help and -h anywhere before "--"
// print the usage on standard output, --version the version, both ending
// with status 0; anything else wrong is one line on standard error,
// "TOOL: what is wrong", and status 2. Each tool describes its command line
// in a table; the usage text is made from it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int COMMAND_LINE_REFUSED = 2;

// Sets what the argument (an option's value, or an operand) says; a
// one-line message when it cannot be read.
using CommandSetter = std::function<std::optional<std::string>(std::string_view)>;

struct CommandOption {
  std::string name;  // "--speed", or a short one ("-o")
  std::string value; // the value's name in the usage ("N"); empty: it takes none
  std::string help;  // what it does: lines of the usage, '\n' between them
  CommandSetter set; // with the value ("" for one that takes none)
  bool once = false; // given twice is refused
};

// An operand as the usage lists it.
struct CommandOperand {
  std::string name; // "DIR"
  std::string help;
};

struct CommandLine {
  std::string tool;     // as the command is called
  std::string synopsis; // the "usage:" lines, without that word
  std::string about;    // a paragraph after them, or empty
  std::vector<CommandOperand> operands; // listed before the options
  std::vector<CommandOption> options;
  CommandSetter operand; // each argument that is no option; null: none is taken
  std::string epilogue;  // a last paragraph, or empty
};

struct CommandReading {
  enum Kind { RUN, HELP, VERSION, REFUSED } kind = RUN;
  std::string refusal; // REFUSED: what is wrong
};

// Reads argv[1..argc-1] with the table, calling the setters in order.
// --help, -h and --version are seen first, and then nothing is set.
CommandReading command_line_parse(const CommandLine& line, int argc, const char* const* argv);

// The usage text: the synopsis, the paragraph, the operands and every
// option with its help (and -h, --help and --version), the epilogue.
std::string command_line_usage(const CommandLine& line);

// The reading done: none to go on, or the status to end with after the usage,
// the version or the refusal has been written.
std::optional<int> command_line_answer(const CommandLine& line, const CommandReading& reading);

// A refusal after the reading (a check of the values together): the one
// line, and COMMAND_LINE_REFUSED.
int command_line_refuse(const CommandLine& line, std::string_view message);

// Both: parse, then answer.
std::optional<int> command_line_read(const CommandLine& line, int argc, const char* const* argv);

// "a, b or c", for usages and refusals that list
// the choices.
std::string command_line_choices(const std::vector<std::string>& choices);
