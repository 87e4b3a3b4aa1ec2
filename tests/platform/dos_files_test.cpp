#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;

class DosFilesTest : public testing::Test {
protected:
  fs::path dir;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "platform-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(DosFilesTest, FindsRegularFilesAndLinksToThemOnly) {
  write(dir / "plain", "x");
  write(dir / ".hidden", "x");
  fs::create_directory(dir / "sub");
  fs::create_symlink("plain", dir / "link");
  fs::create_symlink("gone", dir / "dangling");
  fs::create_directory_symlink("sub", dir / "dirlink");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

  std::vector<std::string> found = dos_find_files(dir.string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"link", "plain"}));
  std::optional<std::string> first = dos_find_first_file(dir.string());
  ASSERT_TRUE(first);
  EXPECT_TRUE(*first == "link" || *first == "plain") << *first;
}

TEST_F(DosFilesTest, MissingOrEmptyDirectoryHasNoFiles) {
  fs::create_directory(dir / "empty");
  write(dir / "file", "x");
  for (const fs::path& p : {dir / "missing", dir / "empty", dir / "file"}) {
    EXPECT_TRUE(dos_find_files(p.string()).empty()) << p;
    EXPECT_FALSE(dos_find_first_file(p.string())) << p;
  }
}

TEST_F(DosFilesTest, CreateTruncatesWithTheUsualPermissions) {
  fs::path file = dir / "rule";
  write(file, "an older and longer content");
  std::FILE* out = dos_open_create(file.string());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(dos_write(out, "ab\ncd", 5), 5);
  EXPECT_TRUE(dos_close(out));
  EXPECT_EQ(read(file), "ab\ncd");

  mode_t mask = umask(0);
  umask(mask);
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

}

TEST_F(DosFilesTest, ReadAndWriteReportFailure) {
  fs::path file = dir / "data";
  write(file, "0123456789");
  std::FILE* in = dos_open_read(file.string());
  ASSERT_NE(in, nullptr);
  char buffer[16];
  EXPECT_EQ(dos_write(in, "x", 1), -1);
  EXPECT_TRUE(dos_close(in));

  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(dos_read(out, buffer, sizeof buffer), -1);
  EXPECT_TRUE(dos_close(out));

  in = dos_open_read(file.string());
  EXPECT_EQ(dos_read(in, buffer, sizeof buffer), 0);
  EXPECT_TRUE(dos_close(in));
  EXPECT_EQ(dos_open_read((dir / "missing").string()), nullptr);
  EXPECT_EQ(dos_open_create((dir / "missing" / "x").string()), nullptr);
}

TEST_F(DosFilesTest, RenameReplacesAndRemoveDeletes) {
  write(dir / "new", "fresh");
  write(dir / "old", "stale");
  EXPECT_TRUE(dos_rename((dir / "new").string(), (dir / "old").string()));
  EXPECT_EQ(read(dir / "old"), "fresh");
  EXPECT_FALSE(fs::exists(dir / "new"));
  EXPECT_TRUE(dos_remove((dir / "old").string()));
  EXPECT_FALSE(dos_remove((dir / "old").string()));
  EXPECT_FALSE(dos_rename((dir / "old").string(), (dir / "other").string()));
}

// A backend that keeps files in memory writes them out when this changes.
TEST_F(DosFilesTest, EveryChangeOfAFileMovesTheFilesVersion) {
  const auto changes = [&](auto change) {
    const uint32_t before = dos_files_version();
    change();
    return dos_files_version() != before;
  };
  std::FILE* file = nullptr;
  EXPECT_TRUE(changes([&] { file = dos_open_create((dir / "a").string()); }));
  EXPECT_TRUE(changes([&] { dos_write(file, "x", 1); }));
  EXPECT_TRUE(dos_close(file));
  EXPECT_TRUE(changes([&] { dos_rename((dir / "a").string(), (dir / "b").string()); }));
  EXPECT_FALSE(changes([&] { dos_close(dos_open_read((dir / "b").string())); }));
  EXPECT_FALSE(changes([&] { dos_find_files(dir.string()); }));
  EXPECT_TRUE(changes([&] { dos_remove((dir / "b").string()); }));
}

} // namespace
