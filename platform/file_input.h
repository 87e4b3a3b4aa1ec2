// Files a tool reads at a name it was given, read as the program reads its
// own: regular files only (a pipe, a device or a link to one is refused, so
// the open never waits), reads that never wait, and only as many bytes as
// the reader asks for.
#pragma once

#include <cstddef>
#include <string>

// Opens for reading; the descriptor, or -1 with "cannot read NAME: REASON"
// in why.
int file_input_open(const std::string& path, std::string& why);

// The file's first `limit` bytes (fewer when it is shorter); false with
// the reason.
bool file_input_start(const std::string& path, std::size_t limit, std::string& bytes, std::string& why);
