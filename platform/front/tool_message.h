// The one-line messages of every executable on standard error.
#pragma once

#include <string>
#include <string_view>

// The text with each control byte (below 0x20, and 0x7F) written as \xNN:
// a message may quote an argument, a path or a file's bytes, and nothing
// read from input may act on the terminal it is shown on.
std::string tool_escaped(std::string_view text);

// Writes "NAME: " and the escaped text as one line, in one write.
void tool_message(std::string_view name, std::string_view text);
