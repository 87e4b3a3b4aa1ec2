// The names of a directory's files as a list pane shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/items.h"

// The working directory's directories of rule files and of pattern files.
inline const std::string RULES_DIRECTORY = "./rules";
inline const std::string PATTERNS_DIRECTORY = "./patterns";

// A list pane counts its items in 16 bits: a directory is listed up to this
// many files.
constexpr int FILE_NAMES_MAX = INT16_MAX;

// Fills `shown` (empty before) with one item for each ordinary file of the
// directory, in item_text_before order of the names themselves, the first
// FILE_NAMES_MAX of them, each item showing
// its name in code page 437 (cp437_from_host_text: '?' for what it lacks).
// Returns the names themselves in the same order, for opening the files:
// item i of `shown` stands for name i.
std::vector<std::string> file_names_list(const std::string& directory, SortedItemArray& shown);
