#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

std::FILE* dos_open_read(const std::string& path) {
  // Looked at before opening, so that a device is not even opened, and
  // again through the descriptor, which is the file actually read even when
  // the name was swapped in between. Non-blocking, so that neither opening a
  // pipe nor reading a regular-looking file that never ends (such as the
  // kernel's log) can wait.
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return nullptr;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  std::FILE* file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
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

uint32_t dos_files_version() { return files_version; }

bool dos_can_replace(const std::string& path) {
  // The user's effective rights, which are the ones an open would use.
  if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0)
    return errno == ENOENT;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

// The file a replacement of `path` replaces: the end of its links, or the
// name itself when it is no link or one that leads nowhere.
std::string replaced_file(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
    return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved)
    return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// Creates a new hidden file ".NAME.XXXXXXXX" beside `target`, with a random
// suffix, and returns its descriptor and its name; -1 and no name on failure.
int create_temporary(const std::string& target, std::string& temporary) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  constexpr int ATTEMPTS = 100;
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    uint32_t random = 0;
    // getentropy rather than getrandom: the web build's C library has only it.
    if (getentropy(&random, sizeof random) != 0)
      return -1;
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", random);
    const std::string candidate = directory + "." + name + "." + suffix;
    const int fd =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
      temporary = candidate;
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// What a replacement holds back: every signal that can be caught and could
// end the program from outside; faults stay deliverable, as blocking them
// cannot stop them.
sigset_t held_signals() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
    sigdelset(&set, sig);
  return set;
}

} // namespace

DosReplacement::DosReplacement(const std::string& path) : target_(replaced_file(path)) {
  const sigset_t blocked = held_signals();
  sigprocmask(SIG_BLOCK, &blocked, &saved_mask_);
  const int fd = create_temporary(target_, temporary_);
  if (fd < 0)
    return;
  struct stat existing;
  if (stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    fchmod(fd, existing.st_mode & 07777);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

DosReplacement::~DosReplacement() {
  if (file_)
    std::fclose(file_);
  if (!in_place_ && !temporary_.empty())
    unlink(temporary_.c_str());
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
}

bool DosReplacement::close() {
  std::FILE* file = file_;
  file_ = nullptr;
  return dos_close(file);
}

bool DosReplacement::put_in_place() {
  if (file_ || temporary_.empty())
    return false;
  ++files_version;
  in_place_ = std::rename(temporary_.c_str(), target_.c_str()) == 0;
  return in_place_;
}
