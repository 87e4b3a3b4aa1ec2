// What proves an open file's content unchanged since it was last looked at,
// from one look at it: the same file, size, modification time and status
// change time (which moves whenever the modification time is set back).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

struct DosFileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_s = 0;
  int64_t modified_ns = 0;
  int64_t changed_s = 0;
  int64_t changed_ns = 0;

  bool operator==(const DosFileStamp&) const = default;
};

// None when the file cannot be looked at.
std::optional<DosFileStamp> dos_file_stamp(std::FILE* file);
// Whether the file was last modified more than `seconds` ago by the clock
// of the day.
bool dos_file_older_than(const DosFileStamp& stamp, int64_t seconds);
