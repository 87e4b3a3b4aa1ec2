#include "platform/backend.h"

#include <csignal>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

namespace {
Backend* current_backend;
}

void platform_set_backend(Backend* backend) { current_backend = backend; }

Backend* platform_backend() { return current_backend; }

void platform_reset() {
  console_reset();
  keyboard_reset();
  dos_reset_input();
}

int platform_run(Backend& backend, void (*entry)()) {
  // A write past the file size limit or into a closed pipe fails with its
  // error (EFBIG, EPIPE), which the writer reports, instead of ending the
  // program on the spot.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  platform_reset();
  platform_set_backend(&backend);
  int status = 0;
  try {
    entry();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  backend.finish(status);
  platform_set_backend(nullptr);
  return status;
}
