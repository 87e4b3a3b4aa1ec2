// tessora-script's recordings of a whole scripted run: the GIF of the
// generations, the population CSV and the plot.
#include "tests/support/cleanup_guard.h"
#include "tests/support/menu_keys.h"
#include "tests/support/script_runner.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A working directory with a rule and a glider.
void make_fixture(const TempDir& dir) {
  dir.write("rules/OFF", std::string(256, '\2'));
  dir.write("patterns/GLIDER.LIF", "#D A glider\n#P -1 -1\n.*.\n..*\n***\n");
}

// Under Conway's Life the fixture's glider at generation 0, then Right and
// `generations` more.
std::string run_keys(int generations) {
  return START + SETUP + LOAD_PATTERN + "ENTER IDLE:2 RIGHT IDLE:" + std::to_string(generations);
}

class CaptureEndToEnd : public testing::Test {
protected:
  void SetUp() override { make_fixture(work_); }
  TempDir work_, out_;
};

TEST_F(CaptureEndToEnd, AScriptedRunGivesItsGifAndItsPopulation) {
  const std::string gif = out_.file("glider.gif"), csv = out_.file("glider.csv"),
                    plot = out_.file("glider.png");
  const ScriptRun run = run_script(work_.path(), run_keys(38),
                                   {"--gif", gif, "--gif-every", "3", "--gif-delay", "7", "--stats",
                                    csv, "--plot", plot});
  ASSERT_EQ(run.status, 3);
  const std::string last_generation = run.at(1, 34, 5);

  // The counters say which generation the run ended on; every third one
  // from 0 was recorded, each for 7 hundredths of a second.
  const int last = std::stoi(last_generation);
  const GifRead read = gif_read(gif);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.loops, 0);
  ASSERT_EQ(read.frames.size(), size_t(last / 3 + 1));
  for (const GifFrame& frame : read.frames)
    EXPECT_EQ(frame.delay_cs, 7);
  // The run ends on a recorded generation: its frame is the last.
  ASSERT_EQ(last % 3, 0);
  EXPECT_EQ(read.frames.back().picture,
            std::vector<uint8_t>(run.frame.begin(), run.frame.begin() + 64000));

  // One line per generation, 0 to the last; a glider keeps its five cells.
  std::istringstream lines(out_.read("glider.csv"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "generation,cells,births,deaths");
  int expected_generation = 0;
  while (std::getline(lines, line)) {
    int generation, cells, births, deaths;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%d", &generation, &cells, &births, &deaths), 4)
        << line;
    EXPECT_EQ(generation, expected_generation++);
    EXPECT_EQ(cells, 5) << line;
    EXPECT_EQ(births, generation == 0 ? 0 : deaths) << line;
  }
  EXPECT_EQ(expected_generation, last + 1);
  EXPECT_EQ(out_.read("glider.png").substr(1, 3), "PNG");
}

// A signal that ends a scripted run while it records leaves, at the names
// asked for, a GIF of the frames written so far and a CSV of whole lines,
// and no temporary file.
TEST_F(CaptureEndToEnd, ASignalEndingARecordedRunLeavesAValidGifAndWholeLines) {
  const Watchdog watchdog(240);
  const std::string keys_file = out_.file("keys");
  // Runs far longer than the test waits.
  std::ofstream(keys_file) << run_keys(1000000000) << '\n';
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGXCPU}) {
    SCOPED_TRACE(sig);
    const std::string name = "run" + std::to_string(sig);
    const std::string gif = out_.file(name + ".gif"), csv = out_.file(name + ".csv");
    const std::string program = TESSORA_SCRIPT_PATH, dir = work_.path().string();
    const char* argv[] = {program.c_str(), "--dir",  dir.c_str(), "--keys", keys_file.c_str(), "--gif", gif.c_str(),
                          "--stats",       csv.c_str(), nullptr};
    const pid_t test = getpid(), child = fork();
    if (child == 0) {
      cleanup_guard::end_with_test(test);
      execv(program.c_str(), const_cast<char* const*>(argv));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    // Ended however the test ends.
    struct Reaper {
      pid_t pid;
      ~Reaper() {
        if (pid > 0 && kill(pid, SIGKILL) == 0)
          waitpid(pid, nullptr, 0);
      }
    } reaper{child};
    // Past the header (its colour table alone is 768 bytes): a frame at
    // least, in the hidden file it is written to until the end.
    auto size = [&] {
      std::uintmax_t bytes = 0;
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(out_.path(), error))
        if (entry.path().filename().string().rfind("." + name + ".gif.", 0) == 0)
          bytes = std::max(bytes, entry.file_size(error));
      return bytes;
    };
    for (int attempt = 0; attempt < 600 && size() < 2000; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(size(), 2000u);
    ASSERT_EQ(kill(child, sig), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    reaper.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    const GifRead read = gif_read(gif);
    ASSERT_TRUE(read.ok);
    EXPECT_GE(read.frames.size(), 1u);
    const std::string lines = out_.read(name + ".csv");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), '\n');
  }
  for (const auto& entry : std::filesystem::directory_iterator(out_.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(CaptureEndToEnd, BadRecordingOptionsAreRefusedBeforeTheRun) {
  const std::string gif = out_.file("g.gif");
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--gif-every", "0"},
                                            {"--gif-delay", "65536"},
                                            {"--gif-every", "2x"},
                                            {"--stats", out_.file("missing/s.csv")},
                                            {"--gif", out_.file("missing/g.gif")}}) {
    const ScriptRun run = run_script(work_.path(), run_keys(5), options);
    EXPECT_EQ(run.status, 2) << options[0] << " " << options[1];
  }
}

// Runs the runner with its files limited to `limit` bytes; its status and
// what it printed on standard error.
std::pair<int, std::string> run_limited(const TempDir& out, rlim_t limit, const std::vector<std::string>& args) {
  const std::string program = TESSORA_SCRIPT_PATH, err = out.file("err");
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(fd, 2);
    const rlimit files{limit, limit};
    setrlimit(RLIMIT_FSIZE, &files);
    alarm(60); // a run that does not end is ended
    execv(program.c_str(), const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child)
    return {-1, ""};
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(err);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Past the file size limit (or on a full device) each file says so, with
// status 2: the GIF is cut back to its last whole frame and ended, a CSV or
// a plot that could not be written whole leaves nothing.
TEST_F(CaptureEndToEnd, FilesThatCannotBeWrittenWholeSaySoAndLeaveNothingOrAWholeGif) {
  const Watchdog watchdog(120);
  const std::string keys = work_.file("keys"), gif = out_.file("run.gif"), csv = out_.file("run.csv"),
                    plot = out_.file("run.png");
  std::ofstream(keys) << run_keys(3000) << '\n';
  const auto [status, err] = run_limited(out_, 16 * 1024, {"--dir", work_.path().string(), "--keys", keys, "--gif", gif,
                                                           "--stats", csv, "--plot", plot});
  EXPECT_EQ(status, 2) << err;
  for (const std::string& path : {gif, csv, plot})
    EXPECT_NE(err.find(path + ": File too large"), std::string::npos) << path << "\n" << err;
  const GifRead read = gif_read(gif);
  ASSERT_TRUE(read.ok);
  EXPECT_GE(read.frames.size(), 1u);
  EXPECT_LE(std::filesystem::file_size(gif), 16u * 1024);
  EXPECT_FALSE(std::filesystem::exists(csv));
  EXPECT_FALSE(std::filesystem::exists(plot));
  for (const auto& entry : std::filesystem::directory_iterator(out_.path()))
    EXPECT_EQ(entry.path(), gif);
  if (access("/dev/full", W_OK) == 0) {
    const auto [full, why] = run_limited(out_, RLIM_INFINITY, {"--dir", work_.path().string(), "--keys", keys,
                                                               "--plot", "/dev/full"});
    EXPECT_EQ(full, 2) << why;
    EXPECT_NE(why.find("/dev/full: No space left on device"), std::string::npos) << why;
  }
}

// On a full disk (a small tmpfs of a mount namespace of its own, which
// root can make) the GIF is cut back to its last whole frame and every
// failure is reported; no temporary is left. What the disk held is copied
// out before the namespace, and the disk with it, goes.
TEST_F(CaptureEndToEnd, OnAFullDiskTheGifIsCutBackAndNoTemporaryIsLeft) {
  const Watchdog watchdog(120);
  if (std::system("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "no mount namespace can be made here (needs root)";
  const std::string keys = work_.file("keys"), disk = out_.file("disk"), copy = out_.file("copy");
  std::filesystem::create_directory(disk);
  std::filesystem::create_directory(copy);
  std::ofstream(keys) << run_keys(3000) << '\n';
  const std::string run = std::string("'") + TESSORA_SCRIPT_PATH + "' --dir '" + work_.path().string() + "' --keys '" +
                          keys + "' --gif '" + disk + "/run.gif' --stats '" + disk + "/run.csv' --plot '" + disk +
                          "/run.png'";
  const std::string inside = "mount -t tmpfs -o size=24k none '" + disk + "' || exit 99; timeout 60 " + run +
                             " 2>'" + copy + "/err'; s=$?; ls -a '" + disk + "' >'" + copy + "/listing'; cp '" + disk +
                             "'/* '" + copy + "/' 2>/dev/null; exit $s";
  std::ofstream(out_.file("inside")) << inside << '\n';
  const int status = std::system(("unshare -m sh '" + out_.file("inside") + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 99)
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const std::string err = out_.read("copy/err");
  EXPECT_EQ(WEXITSTATUS(status), 2) << err;
  EXPECT_NE(err.find("run.gif: No space left on device (cut back to its last whole frame)"), std::string::npos) << err;
  const GifRead read = gif_read(copy + "/run.gif");
  ASSERT_TRUE(read.ok);
  EXPECT_GE(read.frames.size(), 1u);
  std::istringstream listing(out_.read("copy/listing"));
  for (std::string name; std::getline(listing, name);)
    EXPECT_TRUE(name == "." || name == ".." || name[0] != '.') << name;
}

TEST_F(CaptureEndToEnd, ARecordingThatCannotBeMadeLeavesNoFile) {
  // The run ends on the about screen: no generation to record or plot.
  const std::string gif = out_.file("none.gif"), plot = out_.file("none.png");
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--gif", gif}, {"--plot", plot}}) {
    const ScriptRun run = run_script(work_.path(), "", options);
    EXPECT_EQ(run.status, 2) << options[0];
    EXPECT_FALSE(std::filesystem::exists(options[1])) << options[0];
  }
}

} // namespace
