#include "platform/front/file_seal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// fd -1: free. A slot is claimed by setting its fd, and its fields are
// written before that, so a handler sees only whole slots.
// length -1: not whole yet.
struct Slot {
  std::atomic<int> fd{-1};
  std::atomic<int64_t> length{-1};
  uint8_t tail[FILE_SEAL_TAIL_MAX] = {};
  int tail_size = 0;
  char path[FILE_SEAL_PATH_MAX] = {};
  char put_at[FILE_SEAL_PATH_MAX] = {}; // empty: the file stays where it is
};
Slot slots[FILE_SEAL_SLOTS];
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free,
              "a signal handler reads the slots");

constexpr int CAUGHT_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT,  SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};

// Whether the slot's file could be cut back and ended.
bool cut_back(const Slot& slot, int fd, int64_t length) {
  if (ftruncate(fd, static_cast<off_t>(length)) != 0)
    return false;
  int written = 0;
  while (written < slot.tail_size) {
    const ssize_t n = pwrite(fd, slot.tail + written, static_cast<size_t>(slot.tail_size - written),
                             static_cast<off_t>(length + written));
    if (n <= 0)
      return false;
    written += static_cast<int>(n);
  }
  return true;
}

void seal(Slot& slot, int fd) {
  const int64_t length = slot.length.load();
  // A file that never was whole, or cannot be made whole again, is not left.
  if (length < 0 || !cut_back(slot, fd, length)) {
    unlink(slot.path);
    return;
  }
  fsync(fd);
  if (slot.put_at[0] != '\0')
    rename(slot.path, slot.put_at);
}

void on_ending_signal(int sig) {
  file_seal_all();
  // The signal is blocked in here: re-raised with its default action it
  // ends the process as soon as the handler returns.
  signal(sig, SIG_DFL);
  raise(sig);
}

} // namespace

int file_seal_watch(int fd, const char* path, const uint8_t* tail, int tail_size, const char* put_at) {
  const size_t path_size = std::strlen(path) + 1;
  const size_t put_at_size = put_at ? std::strlen(put_at) + 1 : 1;
  if (fd < 0 || tail_size < 0 || tail_size > FILE_SEAL_TAIL_MAX || path_size > FILE_SEAL_PATH_MAX ||
      put_at_size > FILE_SEAL_PATH_MAX)
    return -1;
  for (int i = 0; i < FILE_SEAL_SLOTS; ++i) {
    Slot& slot = slots[i];
    if (slot.fd.load() != -1)
      continue;
    if (tail_size > 0)
      std::memcpy(slot.tail, tail, static_cast<size_t>(tail_size));
    slot.tail_size = tail_size;
    std::memcpy(slot.path, path, path_size);
    std::memcpy(slot.put_at, put_at ? put_at : "", put_at_size);
    slot.length.store(-1);
    int free = -1;
    if (slot.fd.compare_exchange_strong(free, fd))
      return i;
  }
  return -1;
}

void file_seal_whole(int slot, int64_t length) {
  if (slot >= 0 && slot < FILE_SEAL_SLOTS)
    slots[slot].length.store(length);
}

void file_seal_forget(int slot) {
  if (slot >= 0 && slot < FILE_SEAL_SLOTS)
    slots[slot].fd.store(-1);
}

void file_seal_all() {
  for (Slot& slot : slots) {
    const int fd = slot.fd.exchange(-1);
    if (fd >= 0)
      seal(slot, fd);
  }
}

void file_seal_now(int slot) {
  if (slot < 0 || slot >= FILE_SEAL_SLOTS)
    return;
  const int fd = slots[slot].fd.exchange(-1);
  if (fd >= 0)
    seal(slots[slot], fd);
}

void file_seal_catch_signals() {
  static bool caught = false;
  if (caught)
    return;
  caught = true;
  std::atexit(file_seal_all);
  for (int sig : CAUGHT_SIGNALS) {
    struct sigaction present {};
    if (sigaction(sig, nullptr, &present) != 0 || present.sa_handler != SIG_DFL)
      continue; // handled or ignored already: left so
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}
