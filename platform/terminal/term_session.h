// The terminal taken over for the program and given back on every way out.
//
// While the session lasts the terminal is in raw mode (no echo, no line
// editing, no flow control, so every control key reaches the program) and
// shows the alternate screen. Only three keys still act through the
// terminal: Ctrl+C and Ctrl+\ end the program as their signals always do,
// and Ctrl+Z suspends it; each is set explicitly, as a user's own choice of
// interrupt key could be a key the program needs (Ctrl+X is Page Up to it).
//
// The terminal is given back, and what the program wrote to its standard
// error meanwhile (the alternate screen would swallow it) written out after,
// on the session's end, on the process's exit and on every signal that
// would end the process; a stop (Ctrl+Z) gives it back until the
// program is continued. Signal handlers do this with async-signal-safe calls
// only, after sealing the files being written (platform/front/file_seal.h), and
// then let the signal take its default course.
#pragma once

#include <cstddef>

// False (and nothing changed) when the terminal's modes cannot be read.
bool term_session_begin(int input_fd, int output_fd);
// Gives the terminal back; does nothing when no session is open.
void term_session_end();

// The most rows and columns drawn on: a larger terminal is drawn on in its
// top left corner.
constexpr int TERM_SIZE_MAX = 1000;
// The terminal's size in character cells (80 x 25 when it does not say),
// each at most TERM_SIZE_MAX.
void term_session_size(int& rows, int& cols);
// Whether the terminal was resized, or the program resumed after a stop,
// since the last call: either way the screen must be drawn afresh.
bool term_session_take_redraw();

// Writes all of it to the terminal.
void term_session_write(const char* data, size_t size);
