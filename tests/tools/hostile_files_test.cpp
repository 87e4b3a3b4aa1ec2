// The tools against hostile files: every kind of target tessora-convert can
// be given (as root and as an unprivileged user), links planted where
// tessora-explore writes, pipes and devices as every input, the file size
// limit, and a tampered shard. Each command runs under `timeout`, so one
// that waits is ended and reported, never left behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

namespace fs = std::filesystem;

namespace {

const std::string CONVERT = TESSORA_CONVERT_PATH;
const std::string EXPLORE = TESSORA_EXPLORE_PATH;
constexpr int TIMED_OUT = 124;

struct Outcome {
  int status;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a shell command line in `cwd` (as `user` when one is given),
// standard error kept; a command that has not ended in 20 s is ended.
Outcome shell(const fs::path& cwd, const std::string& command, const std::string& user = "") {
  const fs::path script = cwd / ".command", err = cwd / ".stderr";
  std::ofstream(script) << command << '\n';
  const std::string as = user.empty() ? "" : "setpriv --reuid=" + user + " --regid=nogroup --clear-groups ";
  const std::string line = "cd '" + cwd.string() + "' && " + as + "timeout -k 2 20 sh .command 2>.stderr";
  const int status = std::system(line.c_str());
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(err)};
  fs::remove(err);
  fs::remove(script);
  return outcome;
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Names in the directory that begin with a dot: temporaries left behind.
std::vector<std::string> hidden_in(const fs::path& dir) {
  std::vector<std::string> hidden;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.path().filename().string()[0] == '.')
      hidden.push_back(entry.path().string());
  return hidden;
}

const std::string GLIDER = "x = 3, y = 3\nbo$2bo$3o!\n";

enum class User { root, unprivileged };

struct TargetCase {
  const char* what;
  // Makes the target in the case's directory; its name.
  std::function<std::string(const fs::path& dir)> make;
  int status_as_root, status_as_user;
  const char* message; // in the refusal
  // What must hold afterwards (the converted text given).
  std::function<void(const fs::path& dir, const std::string& converted)> check;
};

bool is_kind(const fs::path& path, mode_t kind) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

std::vector<TargetCase> target_cases() {
  const auto node = [](dev_t device) {
    return [device](const fs::path& dir) {
      mknod((dir / "dev").c_str(), S_IFCHR | 0666, device);
      chmod((dir / "dev").c_str(), 0666);
      return std::string("dev");
    };
  };
  const auto still = [](mode_t kind) {
    return [kind](const fs::path& dir, const std::string&) { EXPECT_TRUE(is_kind(dir / "dev", kind)); };
  };
  return {
      {"a new file", [](const fs::path&) { return std::string("OUT.rle"); }, 0, 0, "",
       [](const fs::path& dir, const std::string& text) { EXPECT_EQ(slurp(dir / "OUT.rle"), text); }},
      {"a copy of /dev/null", node(makedev(1, 3)), 0, 0, "", still(S_IFCHR)},
      {"a copy of /dev/full", node(makedev(1, 7)), 2, 2, "No space left on device", still(S_IFCHR)},
      {"a dangling link",
       [](const fs::path& dir) {
         fs::create_symlink("gone", dir / "dev");
         return std::string("dev");
       },
       2, 2, "a link that leads nowhere",
       [](const fs::path& dir, const std::string&) {
         EXPECT_TRUE(fs::is_symlink(dir / "dev"));
         EXPECT_FALSE(fs::exists(dir / "gone"));
       }},
      {"a link to a file",
       [](const fs::path& dir) {
         write(dir / "real", "old");
         chmod((dir / "real").c_str(), 0666);
         fs::create_symlink("real", dir / "dev");
         return std::string("dev");
       },
       0, 0, "",
       [](const fs::path& dir, const std::string& text) {
         EXPECT_TRUE(fs::is_symlink(dir / "dev"));
         EXPECT_EQ(slurp(dir / "real"), text);
       }},
      {"a read-only file",
       [](const fs::path& dir) {
         write(dir / "OLD", "old");
         chmod((dir / "OLD").c_str(), 0444);
         return std::string("OLD");
       },
       0, 2, "read-only",
       [](const fs::path& dir, const std::string& text) {
         const std::string now = slurp(dir / "OLD");
         EXPECT_TRUE(now == "old" || now == text);
         EXPECT_TRUE(is_kind(dir / "OLD", S_IFREG));
         EXPECT_EQ(fs::status(dir / "OLD").permissions() & fs::perms::all, fs::perms(0444));
       }},
      {"a file in a read-only directory",
       [](const fs::path& dir) {
         fs::create_directory(dir / "locked");
         chmod((dir / "locked").c_str(), 0555);
         return std::string("locked/OUT");
       },
       0, 2, "Permission denied", [](const fs::path&, const std::string&) {}},
      {"a directory",
       [](const fs::path& dir) {
         fs::create_directory(dir / "dev");
         return std::string("dev");
       },
       2, 2, "a directory", [](const fs::path& dir, const std::string&) { EXPECT_TRUE(fs::is_empty(dir / "dev")); }},
      {"the input itself", [](const fs::path&) { return std::string("G.rle"); }, 0, 0, "",
       [](const fs::path& dir, const std::string& text) { EXPECT_EQ(slurp(dir / "G.rle"), text); }},
  };
}

void run_target_cases(User user) {
  const Watchdog watchdog(120);
  TempDir top;
  chmod(top.path().c_str(), 0777);
  const std::string as = user == User::root ? "" : geteuid() == 0 ? "nobody" : "";
  const bool root = geteuid() == 0 && user == User::root;
  // The pattern as it is converted, without -o.
  write(top.path() / "G.rle", GLIDER);
  const Outcome plain = shell(top.path(), "'" + CONVERT + "' pattern G.rle --to lif106 >converted");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string converted = slurp(top.path() / "converted");
  ASSERT_FALSE(converted.empty());
  int number = 0;
  for (const TargetCase& c : target_cases()) {
    SCOPED_TRACE(c.what);
    const fs::path dir = top.path() / std::to_string(++number);
    fs::create_directory(dir);
    chmod(dir.c_str(), 0777);
    write(dir / "G.rle", GLIDER);
    chmod((dir / "G.rle").c_str(), 0666);
    if (std::string(c.what).find("/dev/") != std::string::npos && geteuid() != 0)
      continue; // a device node can be made by root only
    const std::string target = c.make(dir);
    const Outcome run = shell(dir, "'" + CONVERT + "' pattern G.rle --to lif106 -o " + target, as);
    const int expected = root ? c.status_as_root : c.status_as_user;
    EXPECT_EQ(run.status, expected) << run.err;
    if (expected != 0) {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    c.check(dir, converted);
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(hidden_in(dir), std::vector<std::string>{});
  }
  // A pipe the user named, and standard output, are written in place.
  const fs::path dir = top.path() / "pipes";
  fs::create_directory(dir);
  chmod(dir.c_str(), 0777);
  write(dir / "G.rle", GLIDER);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0666), 0);
  chmod((dir / "fifo").c_str(), 0666);
  const std::string c = "'" + CONVERT + "' pattern G.rle --to lif106";
  Outcome run = shell(dir, "cat fifo >got & " + c + " -o fifo; s=$?; wait; exit $s", as);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(slurp(dir / "got"), converted);
  EXPECT_TRUE(is_kind(dir / "fifo", S_IFIFO));
  run = shell(dir, c + " -o /dev/stdout | cat >piped", as);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(slurp(dir / "piped"), converted);
}

TEST(HostileConvert, EachKindOfTargetIsWrittenInPlaceReplacedOrRefusedAsRoot) { run_target_cases(User::root); }

TEST(HostileConvert, EachKindOfTargetIsWrittenInPlaceReplacedOrRefusedAsAUser) {
  if (geteuid() == 0 && std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0)
    GTEST_SKIP() << "running as root, and setpriv cannot run a command as nobody";
  run_target_cases(User::unprivileged);
}

// Devices and pipes as inputs, and writes past the file size limit: each a
// one-line refusal with status 2, never a wait or a signal's death.
TEST(HostileConvert, PipesDevicesAndTheFileSizeLimitGetALineAndStatusTwo) {
  const Watchdog watchdog(60);
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0666), 0);
  write(dir.path() / "WIDE.LIF", "#P -126 0\n" + std::string(253, '*') + "\n");
  const std::string c = "'" + CONVERT + "'";
  struct Case {
    std::string command, message;
  } cases[] = {
      {c + " pattern fifo", "not a regular file"},
      {c + " rule fifo", "cannot open, and not rule text"},
      {c + " pattern /dev/zero", "not a regular file"},
      {c + " rule /dev/zero", "cannot open, and not rule text"},
      {"ulimit -f 1; " + c + " pattern WIDE.LIF --to lif106 -o big", "File too large"},
  };
  for (const Case& k : cases) {
    const Outcome run = shell(dir.path(), k.command);
    EXPECT_EQ(run.status, 2) << k.command << ": " << run.err;
    EXPECT_NE(run.err.find(k.message), std::string::npos) << k.command << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "big"));
  EXPECT_EQ(hidden_in(dir.path()), std::vector<std::string>{});
}

const std::string SMALL = " --count 40 --soups 2 --generations 100 --top 4 --seed 7 --jobs 2";

Outcome explore(const fs::path& cwd, const std::string& arguments) {
  return shell(cwd, "'" + EXPLORE + "'" + arguments);
}

// Links planted before a --resume at every name the results are written
// through (the temporaries of earlier versions and the results' own) lead
// nowhere the run writes: the results are files of their own.
TEST(HostileExplore, LinksPlantedInTheOutputAreNeverWrittenThrough) {
  const Watchdog watchdog(120);
  TempDir dir;
  ASSERT_EQ(explore(dir.path(), SMALL + " --out whole").status, 0);
  const fs::path out = dir.path() / "planted";
  fs::create_directories(out / "rules");
  fs::create_directories(out / "gifs");
  fs::copy_file(dir.path() / "whole" / "run.txt", out / "run.txt");
  write(out / "rules.csv", slurp(dir.path() / "whole" / "rules.csv").substr(0, 200)); // a run cut short
  write(out / "objects.csv", slurp(dir.path() / "whole" / "objects.csv").substr(0, 40));
  write(dir.path() / "victim", "keep me");
  const fs::path victim = dir.path() / "victim";
  std::vector<fs::path> planted = {out / ".contact.png.tmp", out / "contact.png", out / ".rules.csv.tmp"};
  for (const std::string& rule : names_in(dir.path() / "whole" / "rules")) {
    planted.push_back(out / "rules" / ("." + rule + ".tmp"));
    planted.push_back(out / "rules" / rule);
    planted.push_back(out / "gifs" / ("." + rule + ".gif.tmp"));
    planted.push_back(out / "gifs" / (rule + ".gif"));
  }
  for (const fs::path& path : planted)
    fs::create_symlink(victim, path);
  const Outcome run = explore(dir.path(), SMALL + " --resume --out planted");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(slurp(victim), "keep me");
  for (const char* sub : {"rules", "gifs"})
    for (const std::string& name : names_in(dir.path() / "whole" / sub)) {
      EXPECT_TRUE(is_kind(out / sub / name, S_IFREG)) << name;
      EXPECT_EQ(slurp(out / sub / name), slurp(dir.path() / "whole" / sub / name)) << name;
    }
  EXPECT_TRUE(is_kind(out / "contact.png", S_IFREG));
  EXPECT_EQ(slurp(out / "rules.csv"), slurp(dir.path() / "whole" / "rules.csv"));
  // A link at rules.csv itself is refused rather than appended through.
  const fs::path linked = dir.path() / "linked";
  fs::create_directory(linked);
  fs::copy_file(out / "run.txt", linked / "run.txt");
  fs::create_symlink(victim, linked / "rules.csv");
  EXPECT_EQ(explore(dir.path(), SMALL + " --resume --out linked").status, 2);
  EXPECT_EQ(slurp(victim), "keep me");
  // And so is a link at rules/ or gifs/, which would lead the files elsewhere.
  for (const char* sub : {"rules", "gifs"}) {
    const fs::path run = dir.path() / (std::string("linked-") + sub), elsewhere = dir.path() / (std::string("elsewhere-") + sub);
    fs::create_directories(run);
    fs::create_directory(elsewhere);
    fs::copy_file(out / "run.txt", run / "run.txt");
    fs::copy_file(out / "rules.csv", run / "rules.csv");
    fs::create_symlink(elsewhere, run / sub);
    const Outcome linked_dir = explore(dir.path(), SMALL + " --resume --out " + run.filename().string());
    EXPECT_EQ(linked_dir.status, 2) << sub;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << sub;
  }
}

// A pipe or a device at each name the explorer reads is refused at once.
TEST(HostileExplore, PipesAndDevicesAsInputsAreRefusedWithoutWaiting) {
  const Watchdog watchdog(120);
  TempDir dir;
  ASSERT_EQ(explore(dir.path(), SMALL + " --shard 1/2 --out a").status, 0);
  ASSERT_EQ(explore(dir.path(), SMALL + " --shard 2/2 --out b").status, 0);
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0666), 0);
  // A copy of a finished shard with a pipe in place of one file.
  const auto with_fifo = [&](const std::string& copy, const std::string& file) {
    fs::copy(dir.path() / "a", dir.path() / copy, fs::copy_options::recursive);
    fs::remove(dir.path() / copy / file);
    mkfifo((dir.path() / copy / file).c_str(), 0666);
    return copy;
  };
  struct Case {
    std::string arguments;
  } cases[] = {
      {SMALL + " --family mutate:fifo --out m1"},
      {SMALL + " --family mutate:/dev/zero --out m2"},
      {SMALL + " --shard 1/2 --resume --out " + with_fifo("p1", "run.txt")},
      {SMALL + " --shard 1/2 --resume --out " + with_fifo("p2", "rules.csv")},
      {" merge --out merged1 b " + with_fifo("p3", "run.txt")},
      {" merge --out merged2 b " + with_fifo("p4", "rules.csv")},
  };
  for (const Case& c : cases) {
    const Outcome run = explore(dir.path(), c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.err;
    EXPECT_NE(run.status, TIMED_OUT);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.arguments << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "merged1"));
  EXPECT_FALSE(fs::exists(dir.path() / "merged2"));
}

// A top rule file overwritten in a shard is found out, and the merge that
// fails at that step leaves nothing, so that a second merge can go ahead.
TEST(HostileExplore, AMergeChecksEachTopRuleAgainstItsLineAndFailsLeavingNothing) {
  const Watchdog watchdog(120);
  TempDir dir;
  ASSERT_EQ(explore(dir.path(), SMALL + " --shard 1/2 --out a").status, 0);
  ASSERT_EQ(explore(dir.path(), SMALL + " --shard 2/2 --out b").status, 0);
  // Every top rule file of both shards is changed, so that the best of
  // the whole run, whichever shard has it, is among them.
  std::vector<std::pair<fs::path, std::string>> originals;
  for (const char* shard : {"a", "b"})
    for (const std::string& rule : names_in(dir.path() / shard / "rules")) {
      const fs::path tampered = dir.path() / shard / "rules" / rule;
      originals.emplace_back(tampered, slurp(tampered));
      std::string other = originals.back().second;
      other[0] = static_cast<char>((other[0] + 1) % 4); // another behaviour for one gene
      write(tampered, other);
    }
  ASSERT_GE(originals.size(), 1u);
  const Outcome merge = explore(dir.path(), " merge --out merged a b");
  EXPECT_EQ(merge.status, 2);
  EXPECT_NE(merge.err.find("is not the rule that rules.csv names"), std::string::npos) << merge.err;
  EXPECT_FALSE(fs::exists(dir.path() / "merged"));
  EXPECT_EQ(hidden_in(dir.path()), std::vector<std::string>{});
  for (const auto& [tampered, original] : originals)
    write(tampered, original);
  const Outcome again = explore(dir.path(), " merge --out merged a b");
  EXPECT_EQ(again.status, 0) << again.err;
  // As open as the shards' own directories, which the runs made.
  EXPECT_EQ(fs::status(dir.path() / "merged").permissions(), fs::status(dir.path() / "a").permissions());
}

// Past the file size limit the run says so and ends with status 2, as on a
// full disk, instead of being killed by SIGXFSZ.
TEST(HostileExplore, TheFileSizeLimitGetsAMessageAndStatusTwo) {
  const Watchdog watchdog(60);
  TempDir dir;
  const Outcome run = shell(dir.path(), "ulimit -f 4; '" + EXPLORE + "'" + SMALL + " --out out");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
}

// A second Ctrl+C ends a run at once, where the first waits for the rules
// in hand. The second comes a moment after the first; should the rule in
// hand happen to end within that moment, the run ends on the first, and it
// is tried again.
TEST(HostileExplore, ASecondCtrlCEndsTheRunAtOnce) {
  const Watchdog watchdog(60);
  TempDir dir;
  bool ended_by_the_second = false;
  for (int attempt = 0; attempt < 5 && !ended_by_the_second; ++attempt) {
    fs::remove_all(dir.path() / "out");
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir.path().c_str()) != 0)
        _exit(127);
      std::freopen("/dev/null", "w", stderr);
      alarm(50); // never left behind
      execl(EXPLORE.c_str(), EXPLORE.c_str(), "--count", "100000", "--soups", "64", "--generations", "1000000",
            "--jobs", "1", "--out", "out", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    struct Reaper {
      pid_t pid;
      ~Reaper() {
        if (pid > 0 && kill(pid, SIGKILL) == 0)
          waitpid(pid, nullptr, 0);
      }
    } reaper{child};
    for (int wait = 0; wait < 1000 && !fs::exists(dir.path() / "out" / "rules.csv"); ++wait)
      usleep(10000);
    usleep(300000); // into the run
    ASSERT_EQ(kill(child, SIGINT), 0);
    usleep(2000);
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    reaper.pid = 0;
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 130);
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    ended_by_the_second = true;
  }
  EXPECT_TRUE(ended_by_the_second);
}

// Threads beyond the rules to run cost nothing: --jobs 1024 on a run of
// 20 rules needs a few tens of megabytes, not a work space for each thread.
TEST(HostileExplore, ManyMoreJobsThanRulesTakeNoMoreMemory) {
  const Watchdog watchdog(60);
  TempDir dir;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0)
      _exit(127);
    alarm(50);
    execl(EXPLORE.c_str(), EXPLORE.c_str(), "--count", "20", "--soups", "2", "--generations", "100", "--jobs", "1024",
          "--out", "out", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kilobytes";
}

} // namespace
