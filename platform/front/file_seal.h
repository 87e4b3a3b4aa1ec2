// Files that must stay readable however the process ends. A writer that
// appends to a file names the length at which the file was last whole; when
// the process ends with the file still open (a signal that ends it, or exit
// without the writer's own close), the file is cut back to that length and
// given its closing bytes, or removed when it never was whole.
//
// The sealing runs inside signal handlers, with async-signal-safe calls only:
// the terminal session's handlers call file_seal_all before the signal takes
// its course, and file_seal_catch_signals gives the other backends the same
// on the signals that usually end a program.
#pragma once

#include <cstdint>

// At most this many files watched at once.
constexpr int FILE_SEAL_SLOTS = 4;
// The closing bytes of a watched file, and its name: at most this many.
constexpr int FILE_SEAL_TAIL_MAX = 4;
constexpr int FILE_SEAL_PATH_MAX = 4096;

// Watches an open descriptor of the file at `path`, whose closing bytes are
// tail[0 .. tail_size); not whole until told. A file written under a
// temporary name is renamed to `put_at` once sealed (nullptr: it stays).
// The slot, or -1 when every slot is taken or an argument does not fit
// (the file is then not watched).
int file_seal_watch(int fd, const char* path, const uint8_t* tail, int tail_size, const char* put_at = nullptr);
// The file is whole at `length` bytes (without its closing bytes).
void file_seal_whole(int slot, int64_t length);
// The writer closes the file itself. A slot of -1 is ignored.
void file_seal_forget(int slot);

// Seals every watched file and forgets it: async-signal-safe.
void file_seal_all();
// Seals the one file now (its writer failed) and forgets it; -1 is ignored.
void file_seal_now(int slot);

// The signals that end a program by default and that come from outside
// it (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
// SIGVTALRM, SIGPROF), unless the process already handles or ignores
// them, seal the files and then end the process as they would have; exit
// seals them too. Once for the process; later calls do nothing.
void file_seal_catch_signals();
