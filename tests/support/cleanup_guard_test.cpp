// A test process killed as a timeout kills it leaves nothing behind: the
// guardian ends the detached process it started and removes its directory.
#include "tests/support/cleanup_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(CleanupGuard, ATestKilledMidwayLeavesNoProcessAndNoDirectory) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t stand_in = fork();
  ASSERT_GE(stand_in, 0);
  if (stand_in == 0) {
    // A test process of its own, with a guardian of its own.
    close(report[0]);
    cleanup_guard::detail::link() = {};
    static TempDir dir;
    const pid_t server = fork();
    if (server == 0) {
      setsid(); // detached, as a tmux server is
      execlp("sleep", "sleep", "300", static_cast<char*>(nullptr));
      _exit(127);
    }
    cleanup_guard::process(server);
    const std::string line = dir.path().string() + "\n" + std::to_string(server) + "\n";
    (void)!write(report[1], line.data(), line.size());
    pause();
    _exit(0);
  }
  close(report[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; got.find('\n', got.find('\n') + 1) == std::string::npos &&
                  (n = read(report[0], buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<size_t>(n));
  close(report[0]);
  const std::string dir = got.substr(0, got.find('\n'));
  const pid_t server = static_cast<pid_t>(std::stol(got.substr(got.find('\n') + 1)));
  ASSERT_TRUE(std::filesystem::exists(dir));
  ASSERT_FALSE(cleanup_guard::detail::zombie_or_gone(server));

  kill(stand_in, SIGKILL);
  waitpid(stand_in, nullptr, 0);
  for (int attempt = 0; attempt < 500 && (!cleanup_guard::detail::zombie_or_gone(server) || std::filesystem::exists(dir)); ++attempt)
    usleep(20000);
  EXPECT_TRUE(cleanup_guard::detail::zombie_or_gone(server));
  EXPECT_FALSE(std::filesystem::exists(dir));
  if (!cleanup_guard::detail::zombie_or_gone(server))
    kill(server, SIGKILL);
}

} // namespace
