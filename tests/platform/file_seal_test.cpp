// The seal of files left open: cut back to their last whole length and
// given their closing bytes, or removed when never whole; once, whatever
// was written after.
#include "platform/front/file_seal.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class FileSealTest : public ::testing::Test {
protected:
  void TearDown() override {
    file_seal_all(); // nothing left watched for the next test
    for (int fd : fds_)
      close(fd);
  }
  int open_file(const std::string& name) {
    const int fd = ::open(dir_.file(name).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    fds_.push_back(fd);
    return fd;
  }
  // Opens the file and watches it: its slot.
  int watch(const std::string& name, const std::string& tail = ";") {
    return file_seal_watch(open_file(name), dir_.file(name).c_str(), reinterpret_cast<const uint8_t*>(tail.data()),
                           static_cast<int>(tail.size()));
  }
  void put(const std::string& bytes) {
    ASSERT_EQ(write(fds_.back(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  std::string contents(const std::string& name) {
    std::ifstream in(dir_.file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir_.file(name)); }

  TempDir dir_;
  std::vector<int> fds_;
};

TEST_F(FileSealTest, CutsEachFileBackToItsLastWholeLengthAndEndsIt) {
  struct Case {
    const char* name;
    std::string whole, after; // written and named whole, then written on
    std::string tail;
  };
  const Case cases[] = {
      {"half a frame after", "HEADFRAME1", "FRA", ";"},
      {"nothing after", "HEADFRAME1", "", ";"},
      {"whole when empty", "", "HEAD", ";"},
      {"two closing bytes", "ABC", "DEFGHIJ", "\r\n"},
      {"no closing bytes", "ABC", "D", ""},
  };
  for (const Case& c : cases) {
    const int slot = watch(c.name, c.tail);
    ASSERT_GE(slot, 0) << c.name;
    put(c.whole);
    file_seal_whole(slot, static_cast<int64_t>(c.whole.size()));
    put(c.after);
    file_seal_all();
    EXPECT_EQ(contents(c.name), c.whole + c.tail) << c.name;
    // Forgotten once sealed: a second seal changes nothing.
    lseek(fds_.back(), 0, SEEK_END);
    put("more");
    file_seal_all();
    EXPECT_EQ(contents(c.name), c.whole + c.tail + "more") << c.name;
  }
}

TEST_F(FileSealTest, AFileNeverWholeIsRemovedAndAForgottenOneLeftAsItIs) {
  ASSERT_GE(watch("never whole"), 0);
  put("HEAD");
  const int slot = watch("closed");
  ASSERT_GE(slot, 0);
  put("WHOLE");
  file_seal_whole(slot, 5);
  put("AND MORE");
  file_seal_forget(slot);
  file_seal_all();
  EXPECT_FALSE(exists("never whole"));
  EXPECT_EQ(contents("closed"), "WHOLEAND MORE");
}

TEST_F(FileSealTest, EverySlotCanBeTakenAndThenNoMore) {
  std::vector<int> slots;
  for (int i = 0; i < FILE_SEAL_SLOTS; ++i) {
    slots.push_back(watch("f" + std::to_string(i)));
    ASSERT_GE(slots.back(), 0);
    file_seal_whole(slots.back(), 0);
  }
  EXPECT_EQ(watch("one too many"), -1);
  // A freed slot is taken again.
  file_seal_forget(slots[1]);
  EXPECT_EQ(watch("again"), slots[1]);
  file_seal_all();
  for (int i = 0; i < FILE_SEAL_SLOTS; ++i)
    EXPECT_EQ(contents("f" + std::to_string(i)), i == 1 ? "" : ";") << i;
  // What does not fit is refused.
  const uint8_t tail = ';';
  EXPECT_EQ(file_seal_watch(-1, dir_.file("bad").c_str(), &tail, 1), -1);
  EXPECT_EQ(watch("long tail", std::string(FILE_SEAL_TAIL_MAX + 1, ';')), -1);
  EXPECT_EQ(file_seal_watch(open_file("long path"), std::string(FILE_SEAL_PATH_MAX, 'x').c_str(), &tail, 1), -1);
}

} // namespace
