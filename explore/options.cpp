/*
 * Turns the argument list into an ExploreOptions in two steps: a table of options whose callbacks
 * store each value as it is read, then the checks that need the whole line. The first argument
 * picks the form of the command, and explore_command_line builds only what that form takes, so
 * merge, score and census must be set before it is called. The callbacks hold references to the
 * options, the family text and the rule list, which must all outlive the CommandLine. The family
 * stays plain text until the line has been read, and only then becomes a Family and its
 * description.
 */
#include "explore/options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/front/command_line.h"

namespace {

constexpr const char* SYNOPSIS =
    "tessora-explore [--family F] [--count N] [--seed S] [--soups K] [--density P]\n"
    "                       [--generations G] [--top T] [--jobs J] [--shard I/N] [--resume] --out DIR\n"
    "       tessora-explore merge --out DIR SHARD_DIR...\n"
    "       tessora-explore score [--seed S] [--soups K] [--density P] [--generations G]\n"
    "                       [--top T] [--jobs J] --out DIR RULE...\n"
    "       tessora-explore census DIR...";

// The whole text must be one number: "12x" stops before its end and is refused, and so is an empty
// text. `value` may already be overwritten when the range check fails, so a caller must not use it
// after false. A "nan" fails both comparisons.
template <typename Number>
bool number_in(std::string_view text, Number low, Number high, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool shard_in(std::string_view text, Shard& shard) {
  // N is read first because it is the upper limit for I: "3/8" sets `of` to 8 and then takes 3,
  // while "9/8" is refused. In "1/2/3" the part after the first slash is "2/3", which number_in
  // refuses.
  const std::size_t slash = text.find('/');
  return slash != std::string_view::npos && number_in<uint64_t>(text.substr(slash + 1), 1, MAX_COUNT, shard.of) &&
         number_in<uint64_t>(text.substr(0, slash), 1, shard.of, shard.number);
}

// An option whose value `read` takes, refused as a bad value when it cannot.
template <typename Read>
CommandOption valued(const char* name, const char* value, std::string help, Read read) {
  // The callback keeps the pointer `name`, not a copy of the text, so pass a string literal or
  // something that lives as long as the option.
  return {name, value, std::move(help), [name, read](std::string_view given) -> std::optional<std::string> {
            if (read(given))
              return std::nullopt;
            return "bad value '" + std::string(given) + "' for " + name;
          }};
}

// %g drops trailing zeros: 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string shortest(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

std::string families_help() {
  std::vector<std::string> names;
  for (const FamilyName& named : FAMILY_NAMES) {
    const std::string name(named.name);
    // A MUTATE family is shown with the rule file it needs after a colon; the default mark goes
    // only on the other kinds.
    if (named.kind == FamilyKind::MUTATE)
      names.push_back(name + ":RULEFILE");
    else
      names.push_back(name + (named.name == DEFAULT_FAMILY ? " (default)" : ""));
  }
  return command_line_choices(names);
}

CommandLine explore_command_line(ExploreOptions& options, std::string& family, std::vector<std::string>& rules) {
  CommandLine line;
  line.tool = "tessora-explore";
  line.synopsis = SYNOPSIS;
  line.about = "Tries rules on random soups, classifies and scores them, and keeps the best.\n";
  line.epilogue = "merge puts finished shards 1 to N together into what one run writes.\n"
                  "score runs the rules given (rule files or rule text) as a run of them.\n"
                  "census writes the census of the finished runs in the directories together.\n";
  RunParameters& p = options.parameters;
  // The defaults told in the help come from a fresh RunParameters, so they follow its member
  // initialisers when those change.
  const RunParameters defaults;
  CommandOption out = valued("--out", "DIR", "where the run's files go (required)", [&options](std::string_view v) {
    options.out = v;
    return !v.empty();
  });
  // census takes directories alone: its option table stays empty, without even --out.
  if (options.census) {
    line.operand = [&options](std::string_view run) -> std::optional<std::string> {
      options.shards.emplace_back(run);
      return std::nullopt;
    };
    return line;
  }
  // merge shares `shards` with census for its operands, and --out is its only option.
  if (options.merge) {
    line.options = {out};
    line.operand = [&options](std::string_view shard) -> std::optional<std::string> {
      options.shards.emplace_back(shard);
      return std::nullopt;
    };
    return line;
  }
  // Any text is accepted here, so that family_parse can later refuse a wrong one with its own
  // reason instead of the general "bad value".
  const CommandOption family_option = valued("--family", "F", families_help(), [&family](std::string_view v) {
    family = v;
    return true;
  });
  // The type is spelled out because the literal 1 is an int and MAX_COUNT a uint64_t, from which
  // Number could not be deduced.
  const CommandOption count = valued("--count", "N", "rules to try (default " + std::to_string(defaults.count) + ")",
                                     [&p](std::string_view v) { return number_in<uint64_t>(v, 1, MAX_COUNT, p.count); });
  // These are the options that a plain run and score share. --jobs starts at 1, since 0 in
  // options.jobs stands for the default of one a core and cannot be asked for by number. `out`
  // must stay last: the insertion before end() - 1 below counts on it.
  line.options = {
      valued("--seed", "S", "the run's seed (default " + std::to_string(defaults.seed) + ")",
             [&p](std::string_view v) { return number_in<uint64_t>(v, 0, UINT64_MAX, p.seed); }),
      valued("--soups", "K", "soups a rule (default " + std::to_string(defaults.trial.soups) + ")",
             [&p](std::string_view v) { return number_in(v, 1, MAX_SOUPS, p.trial.soups); }),
      valued("--density", "P", "the fraction of a soup's cells alive (default " + shortest(defaults.trial.density) + ")",
             [&p](std::string_view v) { return number_in(v, MIN_DENSITY, 1.0, p.trial.density); }),
      valued("--generations", "G", "the most a soup runs (default " + std::to_string(defaults.trial.generations) + ")",
             [&p](std::string_view v) { return number_in(v, 1, MAX_GENERATIONS, p.trial.generations); }),
      valued("--top", "T",
             "rules kept in DIR/rules, DIR/gifs and the sheet (default " + std::to_string(defaults.top) + ")",
             [&p](std::string_view v) { return number_in(v, 0, MAX_TOP, p.top); }),
      valued("--jobs", "J", "threads (default: one a core)",
             [&options](std::string_view v) { return number_in(v, 1, MAX_JOBS, options.jobs); }),
      out,
  };
  // score returns before --family, --count, --shard and --resume are added: its family and count
  // come from the rules themselves, and its shard stays as it was.
  if (options.score) {
    line.operand = [&rules](std::string_view rule) -> std::optional<std::string> {
      rules.emplace_back(rule);
      return std::nullopt;
    };
    return line;
  }
  // Put in front, and the next two just before --out, so that the table keeps the order of the
  // synopsis.
  line.options.insert(line.options.begin(), {family_option, count});
  line.options.insert(line.options.end() - 1,
                      {valued("--shard", "I/N", "only the I-th of N slices of the rules",
                              [&p](std::string_view v) { return shard_in(v, p.shard); }),
                       {"--resume", "", "go on with the run already in DIR",
                        [&options](std::string_view) -> std::optional<std::string> {
                          options.resume = true;
                          return std::nullopt;
                        }}});
  return line;
}

} // namespace

std::optional<int> explore_options_read(int argc, const char* const* argv, ExploreOptions& options) {
  // The command word counts only as the first argument and only when spelled exactly; the size
  // test keeps a bare call from reading past the arguments.
  options.merge = argc > 1 && std::string_view(argv[1]) == "merge";
  options.score = argc > 1 && std::string_view(argv[1]) == "score";
  options.census = argc > 1 && std::string_view(argv[1]) == "census";
  std::string family = DEFAULT_FAMILY;
  std::vector<std::string> rules;
  const CommandLine line = explore_command_line(options, family, rules);
  // merge, score and census are the first argument, not an operand.
  const bool command = options.merge || options.score || options.census;
  // For a command both the count and the array move on by one, so the command word stands where
  // the program name would: "tessora-explore merge --out D S" is read as four arguments beginning
  // with "merge".
  if (const auto status = command_line_read(line, command ? argc - 1 : argc, command ? argv + 1 : argv))
    return status;
  // This comes before the --out check because census has no such option.
  if (options.census) {
    if (options.shards.empty())
      return command_line_refuse(line, "census needs the directories of the runs");
    return std::nullopt;
  }
  // An empty value was already refused while reading, so an empty `out` here means that the option
  // was not given.
  if (options.out.empty())
    return command_line_refuse(line, "--out DIR is required");
  if (options.merge) {
    if (options.shards.empty())
      return command_line_refuse(line, "merge needs the directories of the shards");
    return std::nullopt;
  }
  std::string problem;
  // Rule number i of the run is the i-th rule given, so the count is the size of the list. The
  // first rule that cannot be taken ends the reading, and the description is made only once every
  // rule is in place.
  if (options.score) {
    if (rules.empty())
      return command_line_refuse(line, "score needs the rules (rule files or rule text)");
    options.family.kind = FamilyKind::GIVEN;
    options.family.given.resize(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i)
      if (!family_rule_argument(rules[i], options.family.given[i], problem))
        return command_line_refuse(line, problem);
    options.parameters.count = rules.size();
    options.parameters.family = family_describe(options.family);
    return std::nullopt;
  }
  // Checked after the whole line because --count and --shard may come in either order. Four shards
  // of four rules pass; four shards of three would leave a slice empty. Without --count the
  // default count is the one compared.
  if (options.parameters.shard.of > options.parameters.count)
    return command_line_refuse(line, "more shards than rules");
  if (!family_parse(family, options.family, problem))
    return command_line_refuse(line, problem);
  options.parameters.family = family_describe(options.family);
  return std::nullopt;
}
