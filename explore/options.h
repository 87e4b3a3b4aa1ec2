// The command line of tessora-explore:
//   tessora-explore [--family F] [--count N] [--seed S] [--soups K] [--density P]
//                   [--generations G] [--top T] [--jobs J] [--shard I/N] [--resume] --out DIR
//   tessora-explore merge --out DIR SHARD_DIR...
//   tessora-explore census DIR...
//   tessora-explore score [--seed S] [--soups K] [--density P] [--generations G]
//                   [--top T] [--jobs J] --out DIR RULE...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "explore/families.h"
#include "explore/run_parameters.h"

constexpr int MAX_JOBS = 1024;

struct ExploreOptions {
  bool merge = false;
  RunParameters parameters;
  Family family;
  int jobs = 0; // 0: one a core
  bool resume = false;
  std::string out;
  std::vector<std::string> shards; // merge: the shards' directories; census: the runs'
  bool score = false;               // score: the rules given, as a run of them
  bool census = false;              // census: the runs' census together, on standard output
};

// Reads a command line of the form above with every value in range: none
// to go on, or the status to end with once the usage (--help), the version
// or the one-line refusal has been written.
std::optional<int> explore_options_read(int argc, const char* const* argv, ExploreOptions& options);
