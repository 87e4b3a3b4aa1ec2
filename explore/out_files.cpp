/*
 * Writes and reads whole files. A write goes to the temporary name first and reaches the real one
 * only through the rename, so a failure before that leaves the old file as it was.
 */
#include "explore/out_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

std::filesystem::path temporary_beside(const std::filesystem::path& path) {
  return path.parent_path() / ("." + path.filename().string() + ".tmp");
}

bool replace_with(const std::filesystem::path& temporary, const std::filesystem::path& path, std::string& problem) {
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    problem = "cannot write " + path.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

bool write_file_whole(const std::filesystem::path& path, std::string_view bytes, std::string& problem) {
  const std::filesystem::path temporary = temporary_beside(path);
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Tested once, after close, because close flushes what is still buffered and can fail; a failed
  // open or write also leaves the stream in a failed state.
  if (!file) {
    problem = "cannot write " + path.string() + ": " + std::strerror(errno);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return replace_with(temporary, path, problem);
}

bool read_file_whole(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                     std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    problem = "cannot read " + path.string();
    return false;
  }
  // One byte over the limit is asked for, so a longer file shows itself without being read whole.
  // A shorter file sets failbit at its end, which is why only bad() is tested below.
  bytes.assign(limit + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  if (bytes.size() > limit || file.bad()) {
    problem = "cannot read " + path.string() + (file.bad() ? "" : " (too large)");
    return false;
  }
  return true;
}
