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
// Open for reading; nullptr on failure.
std::FILE* dos_open_read(const std::string& path);
// Open for reading and writing, created when missing (readable and writable
// as the umask allows) and truncated when present; nullptr on failure.
std::FILE* dos_open_create(const std::string& path);
// One read or write; the number of bytes moved, or -1 on failure.
long dos_read(std::FILE* file, void* buffer, std::size_t size);
long dos_write(std::FILE* file, const void* buffer, std::size_t size);
// Writes what is buffered through to the disk (the DOS "commit file"); false
// on failure.
bool dos_commit(std::FILE* file);
// False when closing (and so flushing) fails.
bool dos_close(std::FILE* file);
// Replaces `to` by `from` in one step; false on failure.
bool dos_rename(const std::string& from, const std::string& to);
bool dos_remove(const std::string& path);
// Changes whenever the program creates, writes, renames or removes a file: a backend
// whose files live in memory knows from it when to write them out.
uint32_t dos_files_version();
