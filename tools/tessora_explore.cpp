// tessora-explore: runs rules on random soups, classifies and scores them,
// and keeps the best (explore/explorer.h).
#include <cstdio>
#include <string>

#include "explore/explorer.h"
#include "explore/options.h"

int main(int argc, char** argv) {
  ExploreOptions options;
  std::string problem;
  if (!explore_options_parse(argc, argv, options, problem)) {
    std::fprintf(stderr, "tessora-explore: %s\n", problem.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(EXPLORE_USAGE, stdout);
    return 0;
  }
  return options.merge ? explore_merge(options) : explore_run(options);
}
