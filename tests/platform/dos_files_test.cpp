/*
 * Exercises the file functions on real files, links and pipes in a temporary directory made for
 * each test and removed after it. The first fixture serves listing, opening, reading and writing;
 * the second adds replacement of a file through a temporary. A replacement runs in a fixed order:
 * construct, check file(), write, commit, close, put in place. One that is dropped before the last
 * step must leave the old file alone. Most checks read the directory's names back, so a leftover
 * temporary shows up.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "tests/support/permissions_apply.h"
#include "tests/support/watchdog.h"

namespace {

namespace fs = std::filesystem;

class DosFilesTest : public testing::Test {
protected:
  fs::path dir;

  void SetUp() override {
    // mkdtemp overwrites the X characters in this string, so the string must be writable and dir
    // is taken from it only afterwards.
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
  // Directory order is not fixed, so the names are sorted before comparing; for the same reason
  // the first file found may be either of the two.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"link", "plain"}));
  std::optional<std::string> first = dos_find_first_file(dir.string());
  ASSERT_TRUE(first);
  EXPECT_TRUE(*first == "link" || *first == "plain") << *first;
}

TEST_F(DosFilesTest, MissingOrEmptyDirectoryHasNoFiles) {
  fs::create_directory(dir / "empty");
  write(dir / "file", "x");
  // A path that names a regular file is treated like a missing directory: an empty result, not an
  // error.
  for (const fs::path& p : {dir / "missing", dir / "empty", dir / "file"}) {
    EXPECT_TRUE(dos_find_files(p.string()).empty()) << p;
    EXPECT_FALSE(dos_find_first_file(p.string())) << p;
  }
}

TEST_F(DosFilesTest, ReadAndWriteReportFailure) {
  fs::path file = dir / "data";
  write(file, "0123456789");
  std::FILE* in = dos_open_read(file.string());
  ASSERT_NE(in, nullptr);
  char buffer[16];
  EXPECT_EQ(dos_write(in, "x", 1), -1);
  EXPECT_TRUE(dos_close(in));

  // Opening with "wb" also empties the file, which is why the later read gives 0, the end of the
  // file, as distinct from -1 for a failure.
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(dos_read(out, buffer, sizeof buffer), -1);
  EXPECT_TRUE(dos_close(out));

  in = dos_open_read(file.string());
  EXPECT_EQ(dos_read(in, buffer, sizeof buffer), 0);
  EXPECT_TRUE(dos_close(in));
  EXPECT_EQ(dos_open_read((dir / "missing").string()), nullptr);
}

// Whatever a name has become since it was listed, opening it for reading
// neither waits nor gives anything but a regular file.
TEST_F(DosFilesTest, OnlyRegularFilesOpenForReadingAndNothingWaits) {
  // A plain open of a FIFO for reading blocks until a writer appears, so a mistake here would hang
  // instead of failing.
  Watchdog watchdog;
  write(dir / "plain", "text");
  fs::create_symlink("plain", dir / "link");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink("/dev/null", dir / "null");
  // This link points to itself, so following it can never reach a file.
  fs::create_symlink("loop", dir / "loop");
  fs::create_symlink("gone", dir / "dangling");
  fs::create_directory(dir / "sub");
  for (const char* name : {"fifo", "zero", "null", "loop", "dangling", "sub"})
    EXPECT_EQ(dos_open_read((dir / name).string()), nullptr) << name;
  for (const char* name : {"plain", "link"}) {
    std::FILE* in = dos_open_read((dir / name).string());
    ASSERT_NE(in, nullptr) << name;
    char buffer[8];
    EXPECT_EQ(dos_read(in, buffer, sizeof buffer), 4) << name;
    EXPECT_TRUE(dos_close(in));
  }
}

class DosReplacementTest : public DosFilesTest {
protected:
  // Writes the content through a replacement of the path; true when it was
  // put in place.
  bool replace(const fs::path& path, const std::string& content) {
    DosReplacement replacement(path.string());
    if (!replacement.file())
      return false;
    // The steps stop at the first failure, and a short write counts as one. The replacement is
    // then destroyed without having been put in place.
    return dos_write(replacement.file(), content.data(), content.size()) == long(content.size()) &&
           dos_commit(replacement.file()) && replacement.close() && replacement.put_in_place();
  }
  std::vector<std::string> names(const fs::path& in) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(in)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  static mode_t mode_of(const fs::path& path) {
    struct stat info;
    // The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows
    // links, so a linked name gives its target's mode; mode_t(-1) matches no masked value.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
  }
};

TEST_F(DosReplacementTest, ANewFileTakesTheUmasksPermissionsAndLeavesNothingElse) {
  // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the new file must have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  ASSERT_TRUE(replace(dir / "rule", "ab\ncd"));
  EXPECT_EQ(read(dir / "rule"), "ab\ncd");
  EXPECT_EQ(mode_of(dir / "rule"), 0666 & ~mask);
  EXPECT_EQ(names(dir), std::vector<std::string>{"rule"});
}

TEST_F(DosReplacementTest, AnExistingFileKeepsItsPermissionBits) {
  for (mode_t mode : {0600, 0640, 0604, 0755}) {
    // The old content is longer than the new, so overwriting without truncating would leave a
    // visible tail.
    write(dir / "rule", "an older and longer content");
    ASSERT_EQ(chmod((dir / "rule").c_str(), mode), 0);
    ASSERT_TRUE(replace(dir / "rule", "new")) << std::oct << mode;
    EXPECT_EQ(read(dir / "rule"), "new");
    EXPECT_EQ(mode_of(dir / "rule"), mode) << std::oct << mode;
  }
  EXPECT_EQ(names(dir), std::vector<std::string>{"rule"});
}

// A link planted where the temporary was once named leads nowhere the
// replacement writes to.
TEST_F(DosReplacementTest, ALinkPlantedBesideTheFileIsNeverWrittenThrough) {
  fs::create_directory(dir / "rules");
  write(dir / "outside", "keep me");
  for (const char* planted : {".rule.tmp", ".rule", ".rule.00000000"})
    fs::create_symlink("../outside", dir / "rules" / planted);
  ASSERT_TRUE(replace(dir / "rules" / "rule", "new"));
  EXPECT_EQ(read(dir / "outside"), "keep me");
  EXPECT_EQ(read(dir / "rules" / "rule"), "new");
  // The planted links are still there, and the only new name is the rule itself.
  EXPECT_EQ(names(dir / "rules"), (std::vector<std::string>{".rule", ".rule.00000000", ".rule.tmp", "rule"}));
}

// A name that is a link stays a link: the file it leads to is replaced, with
// its temporary in that file's own directory.
TEST_F(DosReplacementTest, ALinkedNameReplacesTheFileItLeadsTo) {
  fs::create_directory(dir / "rules");
  fs::create_directory(dir / "elsewhere");
  write(dir / "elsewhere" / "real", "old");
  ASSERT_EQ(chmod((dir / "elsewhere" / "real").c_str(), 0600), 0);
  // A relative target is resolved from the link's own directory, not from the working directory,
  // so this leads to elsewhere/real.
  fs::create_symlink("../elsewhere/real", dir / "rules" / "rule");
  ASSERT_TRUE(replace(dir / "rules" / "rule", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "rules" / "rule"));
  EXPECT_EQ(read(dir / "elsewhere" / "real"), "new");
  EXPECT_EQ(mode_of(dir / "elsewhere" / "real"), 0600);
  EXPECT_EQ(names(dir / "rules"), std::vector<std::string>{"rule"});
  EXPECT_EQ(names(dir / "elsewhere"), std::vector<std::string>{"real"});
}

// A signal handler receives only the signal number, so what it sees and the directory it looks in
// pass through these globals.
bool usr1_seen = false;
bool temporary_gone_when_seen = false;
fs::path watched_dir;

// Records whether the directory held nothing but the old file when the
// signal came.
void on_usr1(int) {
  usr1_seen = true;
  temporary_gone_when_seen = std::distance(fs::directory_iterator(watched_dir), fs::directory_iterator()) == 1;
}

// A replacement given up (a failed write, the program ending on the way)
// removes its temporary and leaves the file as it was; a signal that comes
// meanwhile waits until then.
TEST_F(DosReplacementTest, AnAbandonedReplacementLeavesTheFileAndNoTemporary) {
  write(dir / "rule", "old");
  watched_dir = dir;
  struct sigaction action {}, previous;
  action.sa_handler = on_usr1;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  {
    // The inner scope matters: leaving it destroys the replacement without put_in_place, which
    // must remove the temporary first and only then let the waiting signal through.
    DosReplacement replacement((dir / "rule").string());
    ASSERT_NE(replacement.file(), nullptr);
    EXPECT_EQ(dos_write(replacement.file(), "new", 3), 3);
    // The two names are the old file and the temporary beside it.
    EXPECT_EQ(names(dir).size(), 2u);
    raise(SIGUSR1);
    EXPECT_FALSE(usr1_seen);
  }
  // The old action is restored only after the scope has ended. Done earlier, the pending SIGUSR1
  // could meet its default action, which ends the process.
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_TRUE(usr1_seen);
  EXPECT_TRUE(temporary_gone_when_seen);
  EXPECT_EQ(read(dir / "rule"), "old");
  EXPECT_EQ(names(dir), std::vector<std::string>{"rule"});
}

// A pipe, or a link that leads nowhere, at the name of a saved rule is
// replaced by the rule: never written through, never waited on.
TEST_F(DosReplacementTest, APipeOrALinkToNothingAtTheNameIsReplacedWithoutWaiting) {
  const Watchdog watchdog(30);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0666), 0);
  fs::create_symlink("gone", dir / "dangling");
  for (const char* name : {"pipe", "dangling"}) {
    ASSERT_TRUE(replace(dir / name, "new")) << name;
    // symlink_status does not follow links, so a link left at the name would fail here even if its
    // target had become a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
    EXPECT_EQ(read(dir / name), "new") << name;
  }
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_EQ(names(dir), (std::vector<std::string>{"dangling", "pipe"}));
}

TEST_F(DosReplacementTest, NoTemporaryInAMissingDirectory) {
  // Without its directory the replacement has no stream, so file() must be checked before writing;
  // put_in_place then reports failure.
  DosReplacement replacement((dir / "missing" / "rule").string());
  EXPECT_EQ(replacement.file(), nullptr);
  EXPECT_FALSE(replacement.put_in_place());
}

TEST_F(DosReplacementTest, OnlyAMissingOrWritableFileCanBeReplaced) {
  // Root may write a file whatever its permission bits say, so mode 0444 would prove nothing
  // unless that right is given up first.
  PermissionsApply as_a_user;
  if (!as_a_user.ok())
    GTEST_SKIP() << "running as root, and root's right to write every file could not be laid down";
  write(dir / "writable", "x");
  write(dir / "locked", "x");
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0444), 0);
  fs::create_symlink("locked", dir / "to-locked");
  fs::create_symlink("gone", dir / "dangling");
  EXPECT_TRUE(dos_can_replace((dir / "missing").string()));
  EXPECT_TRUE(dos_can_replace((dir / "writable").string()));
  // A link is judged by where it leads: a dangling one counts as a missing file, while one to a
  // locked file is refused.
  EXPECT_TRUE(dos_can_replace((dir / "dangling").string()));
  EXPECT_FALSE(dos_can_replace((dir / "locked").string()));
  EXPECT_FALSE(dos_can_replace((dir / "to-locked").string()));
}

// A backend that keeps files in memory writes them out when this changes.
TEST_F(DosFilesTest, EveryChangeOfAFileMovesTheFilesVersion) {
  // Runs one action and tells whether the version moved. Only inequality counts, so one action may
  // move it by more than one step.
  const auto changes = [&](auto change) {
    const uint32_t before = dos_files_version();
    change();
    return dos_files_version() != before;
  };
  write(dir / "old", "stale");
  {
    DosReplacement replacement((dir / "old").string());
    ASSERT_NE(replacement.file(), nullptr);
    // Writing to the temporary already moves the version, closing does not, and putting the file
    // in place moves it again.
    EXPECT_TRUE(changes([&] { dos_write(replacement.file(), "x", 1); }));
    EXPECT_FALSE(changes([&] { replacement.close(); }));
    EXPECT_TRUE(changes([&] { EXPECT_TRUE(replacement.put_in_place()); }));
  }
  EXPECT_EQ(read(dir / "old"), "x");
  // Opening for reading, closing and listing change no file, so they must leave the version alone.
  EXPECT_FALSE(changes([&] { dos_close(dos_open_read((dir / "old").string())); }));
  EXPECT_FALSE(changes([&] { dos_find_files(dir.string()); }));
}

} // namespace
