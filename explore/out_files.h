// Files of an output directory, each written whole or not at all: into a
// hidden temporary file beside it, then renamed over it, so that an
// interrupted run never leaves half a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The hidden temporary file beside `path` that a whole write goes through.
std::filesystem::path temporary_beside(const std::filesystem::path& path);
// Renames the finished temporary over `path`, or removes it and gives the
// reason.
bool replace_with(const std::filesystem::path& temporary, const std::filesystem::path& path, std::string& problem);

bool write_file_whole(const std::filesystem::path& path, std::string_view bytes, std::string& problem);
// The whole file, or false with the reason; a file of more than `limit`
// bytes is refused (what this directory holds besides rules.csv is small).
bool read_file_whole(const std::filesystem::path& path, std::size_t limit, std::string& bytes, std::string& problem);
