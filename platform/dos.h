// The DOS services the program uses: standard input and output, the end of
// the program, and files. Standard input and output and the end of the
// program are in dos_stdio.cpp, the files in dos_files.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_output.h"

// --- Standard input and output -----------------------------------------------

// The formatted read of one word ("%1s" with max_chars 1, "%12s" with 12):
// skips white space and empty lines, stores up to max_chars non-blank
// characters and a zero byte (buffer holds max_chars + 1). Input comes a line
// at a time from the keyboard with echo and Backspace; what follows the word
// on its line stays for the next read.
void dos_read_word(char* buffer, int max_chars);

// The formatted print of standard output: written at the cursor as a teletype
// would (keeping the cells' attributes) and copied to the host's standard
// error, so a fatal message stays readable after the display has gone.
void dos_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the program with this exit status: unwinds to the entry's runner
// (platform_run), which lets the backend finish and returns the status.
[[noreturn]] void dos_exit(int status);

// The program's end on a failure it cannot go on from, with status 1: the
// message (a printf format) is printed as dos_print prints it. After an
// answer: the message asks for a key, and a word is read first.
[[noreturn]] void dos_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void dos_fatal_after_answer(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct ProgramExit {
  int status;
};

// Forgets any typed-ahead input line.
void dos_reset_input();

// --- Files --------------------------------------------------------------------

// The ordinary files of a directory, in the order the file system reports
// them: regular files and links to them; no directories, no hidden files
// (a name beginning with "."), no devices, sockets or pipes. An unreadable or
// missing directory has none.
std::vector<std::string> dos_find_files(const std::string& directory);
// The first such file, or none.
std::optional<std::string> dos_find_first_file(const std::string& directory);

// Files are the C library's streams; text and binary mode are the same here.
// Open for reading, regular files only: the open never waits (a pipe, a
// device or a link to one is refused, whatever the name was when it was
// listed) and reads never wait either (a read that would is a failure).
// nullptr on failure.
std::FILE* dos_open_read(const std::string& path);
// One read or write; the number of bytes moved, or -1 on failure.
long dos_read(std::FILE* file, void* buffer, std::size_t size);
long dos_write(std::FILE* file, const void* buffer, std::size_t size);
// Writes what is buffered through to the disk (the DOS "commit file"); false
// on failure.
bool dos_commit(std::FILE* file);
// False when closing (and so flushing) fails.
bool dos_close(std::FILE* file);

// Whether a write could replace the file: true when it is missing, false
// when it is there and not writable for the user.
bool dos_can_replace(const std::string& path);

// A new content for a file, written as platform/file_output.h writes one
// as a saved file (a hidden temporary beside it, put in its place in one
// step, so the file is replaced as a whole or not at all; a link to a file
// replaces the file it leads to, and a device, pipe or link that leads
// nowhere is itself replaced). Until the replacement ends, signals that would end the
// program wait, so no way out that can be caught leaves the temporary
// behind.
class DosReplacement {
public:
  explicit DosReplacement(const std::string& path);
  // Removes the temporary unless it was put in place; lets waiting signals in.
  ~DosReplacement();
  DosReplacement(const DosReplacement&) = delete;
  DosReplacement& operator=(const DosReplacement&) = delete;

  // The temporary, open for writing; nullptr when it could not be created.
  std::FILE* file() const { return file_; }
  // Closes the temporary; false when closing (and so flushing) fails.
  bool close();
  // Renames the closed temporary over the file; false on failure.
  bool put_in_place();

private:
  HeldSignals held_;
  FileOutput output_;
  std::FILE* file_ = nullptr;
  bool opened_ = false;
};

// Changes whenever the program writes a file or puts one in place: a backend
// whose files live in memory knows from it when to write them out.
uint32_t dos_files_version();
