// A run of tessora-explore and the merge of shards, each writing an output
// directory:
//   run.txt      the run's parameters (run_parameters.h)
//   rules.csv    one line per rule of the run's slice (results.h)
//   rules/       the top rules as 256-byte rule files, named by rule_file_name
//   gifs/        an animated GIF of each top rule's first soup (soup_gif.h)
//   contact.png  the top rules' first soups as they ended (contact_sheet.h)
//   objects.csv  each rule's objects, census.csv all of them (census.h)
//   soups/       each top rule's first soup as a pattern file (soup_pattern.h)
// Each returns the exit status: 0 done, 2 a bad directory or shard set (one
// line on standard error), 130 interrupted (every finished rule's line
// kept; --resume goes on from there).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "explore/options.h"

std::string rule_file_name(uint64_t index);

// Set by SIGINT and SIGTERM while a run is on: the threads start no more
// rules, the finished ones are written.
extern std::atomic<bool> explore_stop;

int explore_run(const ExploreOptions& options);
int explore_merge(const ExploreOptions& options);
// Writes the census of several finished runs together on standard output.
int explore_census(const ExploreOptions& options);
