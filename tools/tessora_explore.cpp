// tessora-explore: runs rules on random soups, classifies and scores them,
// and keeps the best (explore/explorer.h).
#include "explore/explorer.h"
#include "explore/options.h"
#include "platform/front/backend.h"
#include "platform/front/file_seal.h"

int main(int argc, char** argv) {
  // A write past the file size limit fails with its error, which is
  // reported; a GIF being written when a signal ends the run is cut back
  // to its last whole frame.
  platform_ignore_write_signals();
  file_seal_catch_signals();
  ExploreOptions options;
  if (const auto status = explore_options_read(argc, argv, options))
    return *status;
  if (options.census)
    return explore_census(options);
  return options.merge ? explore_merge(options) : explore_run(options);
}
