// What the fuzz targets share: a failed check that libFuzzer sees as a crash,
// and a scratch directory of the process's own for the readers that take
// files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

// abort() rather than an exception or exit status: libFuzzer then saves the
// input that broke the property.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);       \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

// A directory of the process's own, removed at exit. Parallel fuzzers each
// have their own.
inline const std::filesystem::path& fuzz_scratch_dir() {
  static const TempDir dir;
  return dir.path();
}

// Replaces the file with exactly these bytes.
inline void fuzz_write_file(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  FUZZ_CHECK(!out.fail());
}
