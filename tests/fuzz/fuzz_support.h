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

// abort() rather than an exception or exit status: libFuzzer then saves the
// input that broke the property.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);       \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

// A fresh directory under the system's temporary directory, made on first
// use and removed at exit. Parallel fuzzers each have their own.
inline std::filesystem::path fuzz_make_scratch_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessora-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("tessora fuzz: cannot make a scratch directory");
    std::abort();
  }
  return pattern;
}

inline void fuzz_remove_scratch_dir();

inline const std::filesystem::path& fuzz_scratch_dir() {
  static const std::filesystem::path dir = fuzz_make_scratch_dir();
  // Registered after dir is made, so it runs while dir still exists.
  static const bool removed_at_exit = std::atexit(fuzz_remove_scratch_dir) == 0;
  (void)removed_at_exit;
  return dir;
}

inline void fuzz_remove_scratch_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(fuzz_scratch_dir(), ignored);
}

// Replaces the file with exactly these bytes.
inline void fuzz_write_file(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  FUZZ_CHECK(!out.fail());
}
