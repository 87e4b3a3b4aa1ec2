// What a backend (headless, window, terminal, web) provides to the emulated PC,
// and the runner that starts the program on one.
#pragma once

class Backend {
public:
  virtual ~Backend() = default;

  // The program asked whether a keystroke is waiting. queue_empty: the
  // keyboard queue holds nothing. The backend pumps its events into the
  // keyboard and mouse queues and presents a changed picture (at most about
  // 60 times a second).
  //
  // The idle rule: a poll is idle when the program drew or printed nothing
  // since its previous poll (keyboard_drew_since_last_poll(), which the
  // backend asks during the poll, is false). An idle program has nothing to
  // do but wait for a key, so the backend may block until input arrives (or
  // until its own picture must change, such as a blinking cursor). A poll
  // that follows any drawing is never idle, even when the picture came out
  // the same (a still life, or changes outside the zoomed view): the program
  // is running and must not be put to sleep. Every screen that waits for a
  // key draws nothing while it waits, so that its polls are idle; a screen
  // that redraws in its wait loop keeps a backend awake and burns a core.
  virtual void poll(bool queue_empty) = 0;

  // A blocking read found the queue empty: bring at least some input, or
  // return after a short wait (the caller asks again).
  virtual void wait_for_key() = 0;

  // The program is ending with this status; the display is as it left it.
  virtual void finish(int status) = 0;
};

// The backend in force; polls and reads go to it.
void platform_set_backend(Backend* backend);
Backend* platform_backend();

// Runs the program's entry on this backend from a fresh emulated PC and
// returns the program's exit status (0 when the entry returns), with the
// write signals ignored and the files being written sealed on the signals
// that end a program (file_seal_catch_signals).
int platform_run(Backend& backend, void (*entry)());

// From now on a write past the file size limit or into a closed pipe fails
// with its error (EFBIG, EPIPE), which the writer reports, instead of
// ending the program on the spot (SIGXFSZ and SIGPIPE are ignored).
void platform_ignore_write_signals();

// Back to the state at program start: console, frame, keyboard, mouse,
// input.
void platform_reset();
