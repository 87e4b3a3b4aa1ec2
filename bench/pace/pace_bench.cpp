// The pace the interactive front ends actually keep: the whole program runs
// on a real backend, steered by a thin wrapper that types the keys of the
// README's run command (About, Conway's Life, Setup, Load pattern file, the
// pattern by type-ahead, Right), then measures the generations reached, the
// CPU used and, at 1 generation a second, how soon a typed Left reaches
// the program. Each front end is also compared with the headless runner.
//
//   xvfb-run -s "-screen 0 1024x768x24" pace_bench --benchmark_filter=Window
//   tmux new-session -d -x 330 -y 110
//     'pace_bench --benchmark_filter=Terminal --benchmark_out=terminal.json'
//   pace_bench --benchmark_filter=Headless
//
// Args: the speed (0: unlimited), the pattern (0 GUN, 1 RPENTO, 2 SOUP) and
// whether the front-end tools (the population history of every run) are
// installed, as the executables do (1), or not (0), as tessora-script does
// unless asked.
#include "app/main_program.h"
#include "app/run_screen.h"
#include "capture/capture_tools.h"
#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/front/pace.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* PATTERN_KEYS[] = {"GUN", "RPENTO", "SOUP"};
constexpr Keystroke ENTER{13, 28}, DOWN{0, 80}, RIGHT{0, 77};
constexpr int LATENCY_SAMPLES = 5;

int64_t cpu_us() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * int64_t{1000000} +
         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// What one measured run found; plain bytes, as a child process sends them.
struct Measure {
  double seconds = 0;
  int64_t generations = 0;
  double cpu_share = 0; // of one core
  int64_t latencies_us[LATENCY_SAMPLES] = {};
  int latency_count = 0;
};

// Sends a Left to the front end as a user would, from another thread.
using SendLeft = void (*)();

void window_left() {
  static Display* display = XOpenDisplay(nullptr);
  if (!display)
    return;
  const KeyCode code = XKeysymToKeycode(display, XK_Left);
  XTestFakeKeyEvent(display, code, True, 0);
  XTestFakeKeyEvent(display, code, False, 0);
  XFlush(display);
}

void terminal_left() {
  for (const char c : {'\x1b', '[', 'D'})
    ioctl(STDIN_FILENO, TIOCSTI, &c);
}

// Wraps the backend the program runs on: types the keys up to the run,
// waits for the program to settle on generation 0, types Right, and after
// `seconds` of running ends the program. With send_left, it instead sends
// Left from outside at a moment inside the pace's wait, notes when the key
// reaches the program, and goes on with Right, LATENCY_SAMPLES times.
class Steering final : public Backend {
public:
  Steering(Backend& inner, int pattern, double seconds, SendLeft send_left, Measure& measure)
      : inner_(inner), seconds_(seconds), send_left_(send_left), measure_(measure) {
    keys_ = {ENTER, ENTER, ENTER, DOWN, ENTER};
    for (const char* c = PATTERN_KEYS[pattern]; *c; ++c)
      keys_.push_back({static_cast<uint8_t>(*c), 0});
    keys_.push_back(ENTER);
  }
  ~Steering() override {
    if (sender_.joinable())
      sender_.join();
  }

  void poll(bool queue_empty) override {
    if (queue_empty && next_ < keys_.size()) {
      keyboard_push(keys_[next_++]);
      queue_empty = false;
    } else if (queue_empty && next_ == keys_.size() && !keyboard_drew_since_last_poll() && !running_) {
      go();
      queue_empty = false;
    }
    inner_.poll(queue_empty);
    if (running_)
      check();
  }
  void wait_for_key() override { inner_.wait_for_key(); }
  void finish(int status) override { inner_.finish(status); }

private:
  using Clock = std::chrono::steady_clock;

  void go() {
    keyboard_push(RIGHT);
    if (!running_) {
      running_ = true;
      start_ = Clock::now();
      start_cpu_ = cpu_us();
      start_generation_ = run_screen_generation();
    }
    if (send_left_) {
      // In the middle of a wait for the next tick at 1 generation a second.
      sent_ = false;
      sender_ = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sent_at_ = Clock::now();
        sent_ = true;
        send_left_();
      });
    }
  }

  void check() {
    if (send_left_) {
      if (sent_ && keyboard_queued() > 0) {
        measure_.latencies_us[measure_.latency_count++] =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent_at_).count();
        sender_.join();
        keyboard_read(); // the Left, in place of the program
        if (measure_.latency_count == LATENCY_SAMPLES)
          dos_exit(0);
        go();
      }
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    if (seconds >= seconds_) {
      measure_.seconds = seconds;
      measure_.generations = run_screen_generation() - start_generation_;
      measure_.cpu_share = static_cast<double>(cpu_us() - start_cpu_) / (seconds * 1e6);
      dos_exit(0);
    }
  }

  Backend& inner_;
  double seconds_;
  SendLeft send_left_;
  Measure& measure_;
  std::vector<Keystroke> keys_;
  size_t next_ = 0;
  bool running_ = false;
  Clock::time_point start_;
  int64_t start_cpu_ = 0;
  int32_t start_generation_ = 0;
  std::thread sender_;
  std::atomic<bool> sent_{false};
  Clock::time_point sent_at_;
};

// The entry handed to a front end: the program itself, on the steered
// backend.
struct Run {
  bool tools;
  int pattern;
  double seconds;
  SendLeft send_left;
  Measure measure;
};
Run* current_run;

void steered_main() {
  Backend& inner = *platform_backend();
  Steering steering(inner, current_run->pattern, current_run->seconds, current_run->send_left,
                    current_run->measure);
  platform_set_backend(&steering);
  try {
    tessora_main();
  } catch (...) {
    platform_set_backend(&inner);
    throw;
  }
  platform_set_backend(&inner);
}

enum class Front { HEADLESS, WINDOW, TERMINAL };

// Long enough for 5% at the slowest pace measured.
double seconds_for(int speed) { return speed != PACE_UNLIMITED && speed < 60 ? 4.0 : 3.0; }

bool run_here(Front front, int speed, Run& run_state, std::string& why) {
  if (chdir(TESSORA_DEMO_DIR) != 0) {
    why = "no demo directory";
    return false;
  }
  current_run = &run_state;
  if (front == Front::HEADLESS) {
    HeadlessBackend backend({ScriptIdle{UINT32_MAX}}, DumpPaths{});
    platform_run(backend, steered_main);
    return true;
  }
  CaptureTools capture;
  if (run_state.tools)
    platform_set_front_end(&capture, run_screen_generation);
  std::unique_ptr<Backend> backend = front == Front::WINDOW ? window_backend_open(speed, why)
                                                            : terminal_backend_open(speed, why);
  if (backend)
    platform_run(*backend, steered_main);
  platform_set_front_end(nullptr, nullptr);
  return backend != nullptr;
}

// The program's state lives as long as its process, as on the PC: each run
// gets a fresh process, which sends back what it measured.
bool run(Front front, int speed, Run& run_state, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string child_why;
    const bool ran = run_here(front, speed, run_state, child_why);
    const bool sent = ran && write(fds[1], &run_state.measure, sizeof run_state.measure) ==
                                 static_cast<ssize_t>(sizeof run_state.measure);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  const bool got = child > 0 && read(fds[0], &run_state.measure, sizeof run_state.measure) ==
                                    static_cast<ssize_t>(sizeof run_state.measure);
  close(fds[0]);
  if (child > 0)
    waitpid(child, nullptr, 0);
  if (!got)
    why = "the run failed (no display or terminal?)";
  return got;
}

void report(benchmark::State& state, const Measure& m) {
  state.counters["generations/s"] = static_cast<double>(m.generations) / m.seconds;
  state.counters["cpu_%"] = 100 * m.cpu_share;
}

void pace(benchmark::State& state, Front front) {
  const int speed = static_cast<int>(state.range(0));
  const int pattern = static_cast<int>(state.range(1));
  Run run_state{state.range(2) != 0, pattern, seconds_for(speed), nullptr, {}};
  std::string why;
  for (auto _ : state) {
    if (!run(front, speed, run_state, why)) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  report(state, run_state.measure);
}

void latency(benchmark::State& state, Front front, SendLeft send_left) {
  Run run_state{false, 0, 0, send_left, {}};
  std::string why;
  for (auto _ : state) {
    if (!run(front, 1, run_state, why)) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  Measure& m = run_state.measure;
  std::sort(m.latencies_us, m.latencies_us + m.latency_count);
  state.counters["latency_median_ms"] = m.latencies_us[m.latency_count / 2] / 1000.0;
  state.counters["latency_max_ms"] = m.latencies_us[m.latency_count - 1] / 1000.0;
}

void BM_PaceHeadless(benchmark::State& state) { pace(state, Front::HEADLESS); }
void BM_PaceWindow(benchmark::State& state) { pace(state, Front::WINDOW); }
void BM_PaceTerminal(benchmark::State& state) { pace(state, Front::TERMINAL); }
void BM_LeftLatencyWindow(benchmark::State& state) { latency(state, Front::WINDOW, window_left); }
void BM_LeftLatencyTerminal(benchmark::State& state) {
  latency(state, Front::TERMINAL, terminal_left);
}

void speeds_and_patterns(benchmark::internal::Benchmark* b) {
  for (const int speed : {10, 60, 1000, PACE_UNLIMITED})
    for (int pattern = 0; pattern < 3; ++pattern)
      b->Args({speed, pattern, 0});
  for (int pattern = 0; pattern < 3; ++pattern)
    b->Args({PACE_UNLIMITED, pattern, 1});
  b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

BENCHMARK(BM_PaceHeadless)->Apply([](benchmark::internal::Benchmark* b) {
  for (int pattern = 0; pattern < 3; ++pattern)
    b->Args({PACE_UNLIMITED, pattern, 0});
  b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
});
BENCHMARK(BM_PaceWindow)->Apply(speeds_and_patterns);
BENCHMARK(BM_PaceTerminal)->Apply(speeds_and_patterns);
BENCHMARK(BM_LeftLatencyWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LeftLatencyTerminal)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
