/*
 * Holds the backend and the front-end tools in force as plain pointers that the caller owns, and
 * runs the program between installing a backend and clearing it. The run resets the emulated PC
 * before the backend is installed.
 */
#include "platform/front/backend.h"

#include <csignal>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/front/file_seal.h"
#include "platform/front/front_end.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {
Backend* current_backend;
FrontEndTools* current_front_end;
ProgramGeneration program_generation;
}

void platform_set_front_end(FrontEndTools* tools, ProgramGeneration generation) {
  current_front_end = tools;
  program_generation = generation;
}

FrontEndTools* platform_front_end() { return current_front_end; }

int32_t front_end_program_generation() { return program_generation ? program_generation() : 0; }

void platform_set_backend(Backend* backend) { current_backend = backend; }

Backend* platform_backend() { return current_backend; }

void platform_reset() {
  console_reset();
  keyboard_reset();
  mouse_reset();
  dos_reset_input();
}

void platform_ignore_write_signals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int platform_run(Backend& backend, void (*entry)()) {
  platform_ignore_write_signals();
  file_seal_catch_signals();
  platform_reset();
  platform_set_backend(&backend);
  int status = 0;
  try {
    entry();
  } catch (const ProgramExit& exit) {
    // A program that exits from deep inside unwinds to here, so its status reaches finish the same
    // way as a plain return.
    status = exit.status;
  }
  // finish still sees this backend in force; the pointer is cleared only afterwards.
  backend.finish(status);
  platform_set_backend(nullptr);
  return status;
}
