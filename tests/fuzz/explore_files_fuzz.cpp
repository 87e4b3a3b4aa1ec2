// The readers of what tessora-explore finds in an output directory on
// --resume and merge: the run's parameters (run.txt) and the lines of
// rules.csv, on arbitrary text. A description that reads is one the
// explorer can write again and read back as the same run.
#include <string>
#include <string_view>

#include "explore/results.h"
#include "explore/run_parameters.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RunParameters parameters;
  std::string problem;
  if (run_parameters_read(text, parameters, problem)) {
    RunParameters again;
    FUZZ_CHECK(run_parameters_read(run_parameters_text(parameters), again, problem));
    FUZZ_CHECK(same_run(parameters, again));
    FUZZ_CHECK(again.shard == parameters.shard);
    FUZZ_CHECK(run_parameters_in_range(parameters));
  } else {
    FUZZ_CHECK(!problem.empty());
  }
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    uint64_t index;
    double score;
    results_line_read(std::string_view(text).substr(at, end - at), index, score);
    at = end + 1;
  }
  return 0;
}
