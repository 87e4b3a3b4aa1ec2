// Files of an output directory, each written whole or not at all (through
// platform/file_output.h), and read as the program reads its own files
// (platform/file_input.h): a planted link or a pipe in the directory is
// never written through or waited on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

bool write_file_whole(const std::filesystem::path& path, std::string_view bytes, std::string& problem);
// The whole file, or false with the reason; a file of more than `limit`
// bytes is refused (what this directory holds besides rules.csv is small).
bool read_file_whole(const std::filesystem::path& path, std::size_t limit, std::string& bytes, std::string& problem);
