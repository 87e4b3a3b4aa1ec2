/*
 * Wraps the platform's whole-file calls for paths, adding a size limit to reading.
 */
#include "explore/out_files.h"

#include "platform/file_input.h"
#include "platform/file_output.h"

bool write_file_whole(const std::filesystem::path& path, std::string_view bytes, std::string& problem) {
  return file_output_whole(path.string(), bytes, problem, OutputName::own);
}

bool read_file_whole(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                     std::string& problem) {
  // One byte more than the limit is asked for, so that a file of exactly `limit` bytes passes and
  // a longer one shows.
  if (!file_input_start(path.string(), limit + 1, bytes, problem))
    return false;
  if (bytes.size() > limit) {
    problem = "cannot read " + path.string() + " (too large)";
    return false;
  }
  return true;
}
