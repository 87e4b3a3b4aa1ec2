// The command line of tessora-explore:
//   tessora-explore [--family F] [--count N] [--seed S] [--soups K] [--density P]
//                   [--generations G] [--top T] [--jobs J] [--shard I/N] [--resume] --out DIR
//   tessora-explore merge --out DIR SHARD_DIR...
#pragma once

#include <string>
#include <vector>

#include "explore/families.h"
#include "explore/run_parameters.h"

constexpr int MAX_JOBS = 1024;

// The command line above with a line on each option, for --help.
extern const char* const EXPLORE_USAGE;

struct ExploreOptions {
  bool help = false; // --help: nothing else is read
  bool merge = false;
  RunParameters parameters;
  Family family;
  int jobs = 0; // 0: one a core
  bool resume = false;
  std::string out;
  std::vector<std::string> shards; // merge: the shards' directories
};

// False, with a one-line reason in `problem`, for anything but a command
// line of the form above with every value in range.
bool explore_options_parse(int argc, const char* const* argv, ExploreOptions& options, std::string& problem);
