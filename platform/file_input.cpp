#include "platform/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int refuse(const std::string& path, const char* reason, std::string& why) {
  why = "cannot read " + path + ": " + reason;
  return -1;
}

} // namespace

int file_input_open(const std::string& path, std::string& why) {
  // Looked at before opening, so that a device is not even opened, and
  // again through the descriptor, which is the file actually read even when
  // the name was swapped in between. Non-blocking, so that neither opening a
  // pipe nor reading a regular-looking file that never ends (such as the
  // kernel's log) can wait.
  struct stat info;
  if (stat(path.c_str(), &info) != 0)
    return refuse(path, std::strerror(errno), why);
  if (!S_ISREG(info.st_mode))
    return refuse(path, S_ISDIR(info.st_mode) ? "a directory" : "not a regular file", why);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return refuse(path, std::strerror(errno), why);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return refuse(path, "not a regular file", why);
  }
  return fd;
}

bool file_input_start(const std::string& path, std::size_t limit, std::string& bytes, std::string& why) {
  const int fd = file_input_open(path, why);
  if (fd < 0)
    return false;
  bytes.resize(limit);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = read(fd, bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      refuse(path, std::strerror(errno), why);
      close(fd);
      return false;
    }
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  return true;
}
