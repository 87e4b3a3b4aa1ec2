// tessora-explore: runs rules on random soups, classifies and scores them,
// and keeps the best (explore/explorer.h).
#include "explore/explorer.h"
#include "explore/options.h"

int main(int argc, char** argv) {
  ExploreOptions options;
  if (const auto status = explore_options_read(argc, argv, options))
    return *status;
  if (options.census)
    return explore_census(options);
  return options.merge ? explore_merge(options) : explore_run(options);
}
