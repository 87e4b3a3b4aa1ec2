// What a test starts or makes outside its own process (a child process, a
// server that runs detached, a directory) is named to a guardian, which
// ends those processes and removes those directories once the test process
// is gone, however it went: a failed assertion, a crash, or the SIGTERM or
// SIGKILL of a timeout. What the test cleans up itself it takes back.
//
// The guardian is a process of its own session, not a child of the test:
// a kill of the test's whole process tree, as ctest's timeout makes, leaves
// it running. It learns that the test has gone when the pipe it reads from
// closes, which happens on every exit of the test process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace cleanup_guard {

namespace detail {

// How long the guardian lets a process end on SIGTERM (closing its files,
// its own children) before it sends SIGKILL.
constexpr auto GRACE = std::chrono::seconds(3);

// The state letter and process group of a process from /proc; false when
// there is none.
inline bool process_state(const std::string& pid, char& state, long& group) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
    return false;
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  long parent = 0;
  return static_cast<bool>(fields >> state >> parent >> group);
}

// Ended, if not yet reaped by the parent it was left to.
inline bool zombie_or_gone(pid_t pid) {
  char state = 0;
  long group = 0;
  return !process_state(std::to_string(pid), state, group) || state == 'Z';
}

// Neither the process nor any of the group it led, if it did, runs still:
// the group lives on in the processes it started when the leader has gone.
inline bool gone(pid_t pid) {
  if (!zombie_or_gone(pid))
    return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    char state = 0;
    long group = 0;
    if (name.find_first_not_of("0123456789") == std::string::npos && process_state(name, state, group) &&
        group == pid && state != 'Z')
      return false;
  }
  return true;
}

inline void signal_process(pid_t pid, int sig) {
  kill(-pid, sig);
  kill(pid, sig);
}

// Entries arrive as lines: "+id p pid", "+id d path", "-id".
[[noreturn]] inline void guardian(int from_test) {
  std::map<int, std::string> processes, directories;
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(from_test, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      const int id = std::atoi(line.c_str() + 1);
      if (line[0] == '-') {
        processes.erase(id);
        directories.erase(id);
        continue;
      }
      const size_t kind = line.find(' ');
      if (kind == std::string::npos || kind + 3 > line.size())
        continue;
      (line[kind + 1] == 'p' ? processes : directories)[id] = line.substr(kind + 3);
    }
  }
  // The test has gone: its processes first, as they may hold files in the
  // directories.
  for (const auto& [id, pid] : processes)
    signal_process(static_cast<pid_t>(std::atol(pid.c_str())), SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + GRACE;
  for (const auto& [id, text] : processes) {
    const pid_t pid = static_cast<pid_t>(std::atol(text.c_str()));
    while (!gone(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!gone(pid))
      signal_process(pid, SIGKILL);
  }
  for (const auto& [id, path] : directories) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  _exit(0);
}

struct Link {
  int to_guardian = -1;
  int next_id = 0;
};

inline Link& link() {
  static Link l;
  return l;
}

// Starts the guardian the first time, twice forked so that it is no
// child of the test, with none of the test's descriptors but its pipe
// (ctest waits for the test's output to close).
inline bool started() {
  Link& l = link();
  if (l.to_guardian >= 0)
    return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return false;
  const pid_t middle = fork();
  if (middle == 0) {
    setsid();
    if (fork() != 0)
      _exit(0);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM})
      signal(sig, SIG_IGN);
    const int max_fd = static_cast<int>(std::min<long>(sysconf(_SC_OPEN_MAX), 65536));
    for (int fd = 0; fd < max_fd; ++fd)
      if (fd != fds[0])
        close(fd);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    guardian(fds[0]);
  }
  close(fds[0]);
  if (middle < 0) {
    close(fds[1]);
    return false;
  }
  waitpid(middle, nullptr, 0);
  l.to_guardian = fds[1];
  return true;
}

inline int add(char kind, const std::string& what) {
  if (!started())
    return -1;
  Link& l = link();
  const int id = l.next_id++;
  const std::string line = "+" + std::to_string(id) + " " + kind + " " + what + "\n";
  return write(l.to_guardian, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? id : -1;
}

} // namespace detail

// Called in the child of a fork, before its exec: the child is sent `sig`
// when the test process ends (a child the test waits for, which stays its
// child). A test that has ended already ends it at once.
inline void end_with_test(pid_t test, int sig = SIGKILL) {
  prctl(PR_SET_PDEATHSIG, sig);
  if (getppid() != test)
    raise(sig);
}

// The process, and its process group when it leads one, is ended with the
// test: an entry to release once the test has reaped it. For a process
// that leaves the test's tree (a server that detaches) or that must end
// with its group.
inline int process(pid_t pid) { return detail::add('p', std::to_string(pid)); }

// The directory is removed with the test, whatever is in it.
inline int directory(const std::filesystem::path& path) { return detail::add('d', path.string()); }

// The test has ended the process or removed the directory itself. An entry
// of -1 (none was made) is passed over.
inline void release(int entry) {
  if (entry < 0 || detail::link().to_guardian < 0)
    return;
  const std::string line = "-" + std::to_string(entry) + "\n";
  (void)!write(detail::link().to_guardian, line.data(), line.size());
}

} // namespace cleanup_guard
