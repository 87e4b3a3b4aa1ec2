#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dos.h"

namespace {

uint32_t files_version;

// Calls found(name) for each ordinary file of the directory, in the order
// the file system lists them, until found returns false.
template <typename Found> void each_ordinary_file(const std::string& directory, Found found) {
  DIR* dir = opendir(directory.c_str());
  if (!dir)
    return;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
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

std::FILE* dos_open_read(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* dos_open_create(const std::string& path) {
  // open(2) rather than fopen so the new file's permissions are stated here:
  // readable and writable by everyone the umask lets.
  ++files_version;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    return nullptr;
  std::FILE* file = fdopen(fd, "w+b");
  if (!file)
    close(fd);
  return file;
}

long dos_read(std::FILE* file, void* buffer, std::size_t size) {
  if (!file)
    return -1;
  std::size_t moved = std::fread(buffer, 1, size, file);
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
  return file && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool dos_close(std::FILE* file) { return file && std::fclose(file) == 0; }

bool dos_rename(const std::string& from, const std::string& to) {
  ++files_version;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool dos_remove(const std::string& path) {
  ++files_version;
  return std::remove(path.c_str()) == 0;
}

uint32_t dos_files_version() { return files_version; }
