/*
 * Lists directories, moves bytes through C streams and replaces files as a whole, reporting
 * failure by return value alone. Opening to read goes through file_input_open, so its refusals
 * apply here too. A replacement runs in a fixed order: construct, write to file(), close(),
 * put_in_place(); leaving early discards the temporary.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/file_input.h"

namespace {

// Raised before a write or rename is tried, so it counts attempts, failed ones included. It may
// wrap; compare it for inequality only.
uint32_t files_version;

// Calls found(name) for each ordinary file of the directory, in the order
// the file system lists them, until found returns false.
template <typename Found> void each_ordinary_file(const std::string& directory, Found found) {
  DIR* dir = opendir(directory.c_str());
  if (!dir)
    return;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // This also drops "." and "..".
    if (name.empty() || name[0] == '.')
      continue;
    struct stat info;
    // stat, not lstat: a link counts as the file it leads to.
    if (stat((directory + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    if (!found(name))
      break;
  }
  closedir(dir);
}

} // namespace

std::vector<std::string> dos_find_files(const std::string& directory) {
  std::vector<std::string> names;
  each_ordinary_file(directory, [&](std::string& name) {
    names.push_back(std::move(name));
    return true;
  });
  return names;
}

std::optional<std::string> dos_find_first_file(const std::string& directory) {
  std::optional<std::string> first;
  each_ordinary_file(directory, [&](std::string& name) {
    first = std::move(name);
    return false;
  });
  return first;
}

std::FILE* dos_open_read(const std::string& path) {
  std::string ignored;
  const int fd = file_input_open(path, ignored);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
  // A successful fdopen owns the descriptor; only after its failure must it be closed here.
  if (fd >= 0 && !file)
    close(fd);
  return file;
}

long dos_read(std::FILE* file, void* buffer, std::size_t size) {
  if (!file)
    return -1;
  std::size_t moved = std::fread(buffer, 1, size, file);
  // A short count alone means the end of the file: asking for 100 bytes with 40 left returns 40,
  // then 0.
  return moved < size && std::ferror(file) ? -1 : static_cast<long>(moved);
}

long dos_write(std::FILE* file, const void* buffer, std::size_t size) {
  if (!file)
    return -1;
  ++files_version;
  std::size_t moved = std::fwrite(buffer, 1, size, file);
  return moved < size && std::ferror(file) ? -1 : static_cast<long>(moved);
}

bool dos_commit(std::FILE* file) {
  // The order matters: fflush hands the stream's buffer to the system, and fsync can only write
  // out what the system already has.
  return file && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool dos_close(std::FILE* file) { return file && std::fclose(file) == 0; }

uint32_t dos_files_version() { return files_version; }

bool dos_can_replace(const std::string& path) {
  struct stat info;
  // With lstat a link that leads nowhere counts as present, and it is replaceable. Errors other
  // than a missing name answer false.
  if (lstat(path.c_str(), &info) != 0)
    return errno == ENOENT;
  return !file_output_read_only(path);
}

DosReplacement::DosReplacement(const std::string& path) {
  std::string ignored;
  if (output_.open(path, ignored, OutputName::saved)) {
    // The stream becomes the sole owner of the descriptor, so output_.finish() will neither sync
    // nor close it. Bytes that must be on disk before the rename need dos_commit before close().
    const int fd = output_.take_fd();
    file_ = fdopen(fd, "wb");
    if (!file_)
      ::close(fd);
  }
  opened_ = file_ != nullptr;
}

// The members go after this body, in reverse order: output_ removes an unplaced temporary, then
// held_ lets the signals in.
DosReplacement::~DosReplacement() {
  if (file_)
    std::fclose(file_);
}

bool DosReplacement::close() {
  std::FILE* file = file_;
  file_ = nullptr;
  return dos_close(file);
}

bool DosReplacement::put_in_place() {
  std::string ignored;
  // An open stream may still buffer bytes the temporary lacks. opened_ tells a closed stream from
  // one that never existed.
  if (file_ || !opened_)
    return false;
  ++files_version;
  return output_.finish(ignored);
}
