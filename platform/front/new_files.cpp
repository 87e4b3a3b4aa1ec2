/*
 * Claims numbered file names so that an existing file keeps its contents. One path creates an
 * empty file under a free name and hands over its descriptor; the other fills a temporary file
 * first and then gives it a name. Both search upward from the shared next_ and leave it one past
 * the number taken. An error other than a taken name stops the search and leaves next_ where it
 * was.
 */
#include "platform/front/new_files.h"

#include "platform/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int MAX_NUMBER = 99999;

} // namespace

// With %04d, 7 becomes 0007, while 12345 keeps its five digits.
std::string NumberedNames::name_of(int number) const {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format_, number);
  return buffer;
}

int NumberedNames::create(std::string& name, std::string& why) {
  for (; next_ <= MAX_NUMBER; ++next_) {
    const std::string candidate = name_of(next_);
    // O_EXCL makes the test for existence and the creation one step, so two processes cannot both
    // get the same name.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      name = candidate;
      ++next_;
      return fd;
    }
    if (errno != EEXIST) {
      why = candidate + ": " + std::strerror(errno);
      return -1;
    }
  }
  why = "no free name left for " + name_of(MAX_NUMBER);
  return -1;
}

bool NumberedNames::publish(const std::string& temporary, std::string& name, std::string& why) {
  bool done = false;
  why = "no free name left for " + name_of(MAX_NUMBER);
  for (; next_ <= MAX_NUMBER; ++next_) {
    const std::string candidate = name_of(next_);
    // A hard link fails on a name that exists, where a rename would replace it.
    if (link(temporary.c_str(), candidate.c_str()) == 0) {
      name = candidate;
      ++next_;
      done = true;
      break;
    }
    if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
      // A file system without hard links (the page's, where nothing else
      // makes files meanwhile): the free name is taken by a rename.
      if (access(candidate.c_str(), F_OK) == 0)
        continue;
      if (rename(temporary.c_str(), candidate.c_str()) == 0) {
        name = candidate;
        ++next_;
        return true;
      }
      why = candidate + ": " + std::strerror(errno);
      break;
    }
    if (errno != EEXIST) {
      why = candidate + ": " + std::strerror(errno);
      break;
    }
  }
  // After a successful link the data has two names and this drops the temporary one; after a
  // failure it removes the only copy. The rename path returns earlier because its temporary name
  // is already gone.
  unlink(temporary.c_str());
  return done;
}

bool NumberedNames::save(std::string_view bytes, std::string& name, std::string& why) {
  const HeldSignals held;
  std::string temporary;
  const std::string first = name_of(next_);
  const int fd = file_output_temporary(first, temporary);
  int error = 0;
  if (fd < 0) {
    why = first + ": " + std::strerror(errno);
    return false;
  }
  bool written = file_output_put(fd, bytes.data(), bytes.size(), error);
  if (written && fsync(fd) != 0) {
    error = errno;
    written = false;
  }
  // close runs even after a failed write, but its error counts only when nothing failed before, so
  // the first cause is the one reported.
  if (::close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (!written) {
    why = first + ": " + std::strerror(error);
    unlink(temporary.c_str());
    return false;
  }
  return publish(temporary, name, why);
}
