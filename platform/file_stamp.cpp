/*
 * Reads an open stream's identity, size and times through its descriptor, not its path, and ages a
 * stamp against the wall clock.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>
#include <time.h>

std::optional<DosFileStamp> dos_file_stamp(std::FILE* file) {
  struct stat info;
  if (fstat(fileno(file), &info) != 0)
    return std::nullopt;
  return DosFileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), info.st_size,
                      info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

bool dos_file_older_than(const DosFileStamp& stamp, int64_t seconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Strict: at exactly `seconds` old the answer is false; nanoseconds are ignored.
  return stamp.modified_s + seconds < now.tv_sec;
}
