#include "platform/terminal/term_session.h"

#include "platform/front/file_seal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Leaving: CAN ends any escape sequence that a signal cut short, then the
// mouse reports stop and the colours, line wrapping and cursor come back
// before the normal screen. The terminal's title is saved on its title
// stack on the way in (the program's title replaces it) and taken back on
// the way out. The mouse is reported as button events (1002) in the SGR
// form (1006), which has no limit on the size of the terminal.
constexpr char ENTER_SEQUENCE[] = "\x1b[22;0t\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1002h\x1b[?1006h";
constexpr char LEAVE_SEQUENCE[] = "\x18\x1b[?1006l\x1b[?1002l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[23;0t";

// The signals whose default action ends the process, but SIGPIPE and
// SIGXFSZ, which the program ignores (a failed write reports them), and the
// real-time signals, whose numbers are known only at run time.
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGSEGV,   SIGBUS,  SIGFPE,
                                  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,  SIGXCPU,   SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR, SIGIO};
constexpr int OTHER_SIGNALS[] = {SIGTSTP, SIGCONT, SIGWINCH};

// Calls f with every signal that would end the process.
template <typename F> void each_ending_signal(F f) {
  for (int sig : ENDING_SIGNALS)
    f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    f(sig);
}

int input_fd = -1;
int output_fd = -1;
termios saved_modes;
termios raw_modes;
volatile sig_atomic_t session_open = 0;  // between begin and end
volatile sig_atomic_t terminal_taken = 0; // raw mode and alternate screen on
volatile sig_atomic_t redraw_needed = 0;

// Standard error while the session lasts (the read end of a pipe that
// keeps it), and where it went before. A pipe rather than a file, so that
// neither a file size limit nor a flood of messages can touch it: what does
// not fit is dropped.
constexpr int STDERR_KEPT = 1 << 20;
int stderr_capture = -1;
int stderr_saved = -1;

struct sigaction previous_actions[_NSIG]; // by signal number
stack_t previous_stack;
// Room to restore the terminal after a stack overflow.
alignas(16) char signal_stack[64 * 1024];
bool exit_hook_installed = false;

void write_fully(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return; // the terminal is gone; nothing more can be done
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void take_terminal() {
  tcsetattr(input_fd, TCSANOW, &raw_modes);
  write_fully(output_fd, ENTER_SEQUENCE, sizeof ENTER_SEQUENCE - 1);
  terminal_taken = 1;
}

// flush_input: on the way out keys typed ahead (or half a key's sequence)
// would land in the shell; on a stop they are kept for the program.
void give_back_terminal(bool flush_input) {
  if (!terminal_taken)
    return;
  terminal_taken = 0;
  // Modes first: once the normal screen is back, what is typed is the
  // shell's and must not be flushed.
  tcsetattr(input_fd, flush_input ? TCSAFLUSH : TCSANOW, &saved_modes);
  write_fully(output_fd, LEAVE_SEQUENCE, sizeof LEAVE_SEQUENCE - 1);
}

void replay_stderr() {
  int capture = stderr_capture;
  if (capture < 0)
    return;
  stderr_capture = -1;
  dup2(stderr_saved, STDERR_FILENO);
  close(stderr_saved);
  stderr_saved = -1;
  char buffer[4096];
  char last = '\n';
  ssize_t n;
  while ((n = read(capture, buffer, sizeof buffer)) > 0 ||
         (n < 0 && errno == EINTR)) {
    if (n > 0) {
      write_fully(STDERR_FILENO, buffer, static_cast<size_t>(n));
      last = buffer[n - 1];
    }
  }
  // A prompt such as "Press CR to exit" ends without a line feed; the
  // shell's prompt should not run on from it.
  if (last != '\n')
    write_fully(STDERR_FILENO, "\n", 1);
  close(capture);
}

void capture_stderr() {
  if (!isatty(STDERR_FILENO))
    return; // going to a file or a pipe already: nothing hides it
  // Non-blocking at both ends: a full pipe fails the write instead of
  // stopping the program, and the replay reads until it is empty.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  fcntl(ends[1], F_SETPIPE_SZ, STDERR_KEPT); // the default size when refused
  stderr_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (stderr_saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
    if (stderr_saved >= 0)
      close(stderr_saved);
    stderr_saved = -1;
    close(ends[0]);
    close(ends[1]);
    return;
  }
  close(ends[1]);
  stderr_capture = ends[0];
}

// keep: the action in force is kept for the session's end.
void install(int sig, void (*handler)(int), int flags, bool keep) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, keep ? &previous_actions[sig] : nullptr);
}

void on_ending_signal(int sig) {
  file_seal_all();
  session_open = 0;
  give_back_terminal(true);
  replay_stderr();
  // The signal is blocked in here: re-raised with its default action it
  // ends the process as soon as the handler returns (a fault recurs).
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_stop(int) {
  int saved_errno = errno;
  give_back_terminal(false);
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP); // stopped here until continued (SIGCONT takes over)
  install(SIGTSTP, on_stop, SA_RESTART, false);
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  if (session_open) {
    take_terminal();
    redraw_needed = 1;
  }
  errno = saved_errno;
}

void on_resize(int) { redraw_needed = 1; }

void at_exit() { term_session_end(); }

} // namespace

bool term_session_begin(int in_fd, int out_fd) {
  if (session_open || tcgetattr(in_fd, &saved_modes) != 0)
    return false;
  input_fd = in_fd;
  output_fd = out_fd;
  raw_modes = saved_modes;
  raw_modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                         ICRNL | IXON | IXOFF);
  raw_modes.c_oflag &= ~OPOST;
  raw_modes.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw_modes.c_lflag |= ISIG;
  raw_modes.c_cflag &= ~(CSIZE | PARENB);
  raw_modes.c_cflag |= CS8;
  raw_modes.c_cc[VINTR] = 3;  // Ctrl+C
  raw_modes.c_cc[VQUIT] = 28; // Ctrl+Backslash
  raw_modes.c_cc[VSUSP] = 26; // Ctrl+Z
  // Reads return at once, with or without bytes: waiting is poll's job.
  raw_modes.c_cc[VMIN] = 0;
  raw_modes.c_cc[VTIME] = 0;

  stack_t stack{};
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  sigaltstack(&stack, &previous_stack);
  each_ending_signal([](int sig) { install(sig, on_ending_signal, SA_ONSTACK, true); });
  install(SIGTSTP, on_stop, SA_RESTART, true);
  install(SIGCONT, on_continue, SA_RESTART, true);
  install(SIGWINCH, on_resize, SA_RESTART, true);
  if (!exit_hook_installed) {
    std::atexit(at_exit);
    exit_hook_installed = true;
  }

  capture_stderr();
  session_open = 1;
  redraw_needed = 0;
  take_terminal();
  return true;
}

void term_session_end() {
  if (!session_open)
    return;
  // No signal may run the same steps halfway through these.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  session_open = 0;
  give_back_terminal(true);
  replay_stderr();
  each_ending_signal([](int sig) { sigaction(sig, &previous_actions[sig], nullptr); });
  for (int sig : OTHER_SIGNALS)
    sigaction(sig, &previous_actions[sig], nullptr);
  sigaltstack(&previous_stack, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void term_session_size(int& rows, int& cols) {
  winsize size{};
  if (ioctl(output_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0) {
    rows = std::min(int{size.ws_row}, TERM_SIZE_MAX);
    cols = std::min(int{size.ws_col}, TERM_SIZE_MAX);
  } else {
    rows = 25;
    cols = 80;
  }
}

bool term_session_take_redraw() {
  if (!redraw_needed)
    return false;
  redraw_needed = 0;
  return true;
}

void term_session_write(const char* data, size_t size) {
  write_fully(output_fd, data, size);
}
