/*
 * Turns the argument list into an ExploreOptions, or a one-line reason why not. One loop walks the
 * arguments and checks each value as it is met; the checks that need several options together wait
 * until the loop has ended. A leading word merge switches to a shorter grammar, where bare
 * arguments are shard directories and --out is the only option with a value. What was stored
 * before a refused argument stays in place, so the result counts only when the parse returns true.
 */
#include "explore/options.h"

#include <charconv>
#include <string_view>

const char* const EXPLORE_USAGE =
    "usage: tessora-explore [--family F] [--count N] [--seed S] [--soups K] [--density P]\n"
    "                       [--generations G] [--top T] [--jobs J] [--shard I/N] [--resume] --out DIR\n"
    "       tessora-explore merge --out DIR SHARD_DIR...\n"
    "\n"
    "Tries rules on random soups, classifies and scores them, and keeps the best.\n"
    "  --family F       isotropic (default), random, totalistic or mutate:RULEFILE\n"
    "  --count N        rules to try (default 1000)\n"
    "  --seed S         the run's seed (default 1)\n"
    "  --soups K        soups a rule (default 4)\n"
    "  --density P      the fraction of a soup's cells alive (default 0.5)\n"
    "  --generations G  the most a soup runs (default 500)\n"
    "  --top T          rules kept in DIR/rules, DIR/gifs and the sheet (default 20)\n"
    "  --jobs J         threads (default: one a core)\n"
    "  --shard I/N      only the I-th of N slices of the rules\n"
    "  --resume         go on with the run already in DIR\n"
    "merge puts finished shards 1 to N together into what one run writes.\n";

namespace {

// from_chars stops at the first character it cannot use, so comparing end with the end of the text
// refuses 12x. The value is stored before the range is tested, and may be out of range when this
// returns false.
template <typename Number>
bool number_in(std::string_view text, Number low, Number high, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// The count after the slash is read first because it bounds the number before it: 3/4 passes, 5/4
// and 0/4 do not.
bool shard_in(std::string_view text, Shard& shard) {
  const std::size_t slash = text.find('/');
  return slash != std::string_view::npos && number_in<uint64_t>(text.substr(slash + 1), 1, MAX_COUNT, shard.of) &&
         number_in<uint64_t>(text.substr(0, slash), 1, shard.of, shard.number);
}

} // namespace

bool explore_options_parse(int argc, const char* const* argv, ExploreOptions& options, std::string& problem) {
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "merge") {
    options.merge = true;
    first = 2;
  }
  std::string family = DEFAULT_FAMILY;
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Returns before the checks after the loop, so --help works without --out; a bad argument
    // ahead of it is still reported first.
    if (arg == "--help") {
      options.help = true;
      return true;
    }
    if (options.merge && !arg.starts_with("--")) {
      options.shards.emplace_back(arg);
      continue;
    }
    if (arg == "--resume" && !options.merge) {
      options.resume = true;
      continue;
    }
    const bool takes_value = arg == "--out" || (!options.merge && (arg == "--family" || arg == "--count" ||
                                                                   arg == "--seed" || arg == "--soups" ||
                                                                   arg == "--density" || arg == "--generations" ||
                                                                   arg == "--top" || arg == "--jobs" ||
                                                                   arg == "--shard"));
    if (!takes_value) {
      problem = "unknown option '" + std::string(arg) + "'";
      return false;
    }
    if (i + 1 == argc) {
      problem = std::string(arg) + " needs a value";
      return false;
    }
    // Taking the value here moves i past it, so a value that begins with two dashes is not read as
    // an option.
    const std::string_view value = argv[++i];
    RunParameters& p = options.parameters;
    bool good = true;
    if (arg == "--out") {
      options.out = value;
      good = !value.empty();
    } else if (arg == "--family") {
      family = value;
    } else if (arg == "--count") {
      good = number_in<uint64_t>(value, 1, MAX_COUNT, p.count);
    } else if (arg == "--seed") {
      good = number_in<uint64_t>(value, 0, UINT64_MAX, p.seed);
    } else if (arg == "--soups") {
      good = number_in(value, 1, MAX_SOUPS, p.trial.soups);
    } else if (arg == "--density") {
      good = number_in(value, MIN_DENSITY, 1.0, p.trial.density);
    } else if (arg == "--generations") {
      good = number_in(value, 1, MAX_GENERATIONS, p.trial.generations);
    } else if (arg == "--top") {
      good = number_in(value, 0, MAX_TOP, p.top);
    } else if (arg == "--jobs") {
      good = number_in(value, 1, MAX_JOBS, options.jobs);
    } else if (arg == "--shard") {
      good = shard_in(value, p.shard);
    }
    if (!good) {
      problem = "bad value '" + std::string(value) + "' for " + std::string(arg);
      return false;
    }
  }
  if (options.out.empty()) {
    problem = "--out DIR is required";
    return false;
  }
  if (options.merge) {
    if (options.shards.empty()) {
      problem = "merge needs the directories of the shards";
      return false;
    }
    return true;
  }
  // Can only be tested once the loop is over, since --count may come after --shard.
  if (options.parameters.shard.of > options.parameters.count) {
    problem = "more shards than rules";
    return false;
  }
  // Parsed once, after everything else has passed: only the last --family counts, and a mutate
  // rule file is not read for a command line that fails anyway.
  if (!family_parse(family, options.family, problem))
    return false;
  options.parameters.family = family_describe(options.family);
  return true;
}
