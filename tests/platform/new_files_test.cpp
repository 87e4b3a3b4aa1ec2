// Files saved under numbered names (plots, snapshots, screenshots): each
// under the first free number, never over or through what is there, whole
// or not at all.
#include "platform/front/new_files.h"

#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file and a link planted at the first numbers are stepped over: the
// link's target is never written.
TEST(NumberedNames, SaveStepsOverFilesAndLinksThatAreThere) {
  const Watchdog watchdog(30);
  TempDir dir;
  dir.write("victim", "keep me");
  dir.write("out-0001.txt", "older");
  fs::create_symlink(dir.path() / "victim", dir.path() / "out-0002.txt");
  const std::string format = dir.file("out-%04d.txt");
  NumberedNames names(format.c_str());
  std::string name, why;
  ASSERT_TRUE(names.save("new", name, why)) << why;
  EXPECT_EQ(name, dir.file("out-0003.txt"));
  EXPECT_EQ(dir.read("out-0003.txt"), "new");
  EXPECT_EQ(dir.read("victim"), "keep me");
  EXPECT_EQ(dir.read("out-0001.txt"), "older");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"out-0001.txt", "out-0002.txt", "out-0003.txt", "victim"}));
}

// A write that fails (here past the file size limit) gives the reason and
// leaves nothing, not even a temporary.
TEST(NumberedNames, ASaveThatCannotBeWrittenWholeLeavesNothing) {
  const Watchdog watchdog(30);
  TempDir dir;
  const std::string format = dir.file("plot-%04d.png");
  NumberedNames names(format.c_str());
  std::string name, why;
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
  const rlimit lowered{4096, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &lowered);
  const bool saved_it = names.save(std::string(10000, 'x'), name, why);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, handler);
  EXPECT_FALSE(saved_it);
  EXPECT_NE(why.find("File too large"), std::string::npos) << why;
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
}

} // namespace
