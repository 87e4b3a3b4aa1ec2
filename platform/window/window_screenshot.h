// Screenshots: PNG files in the working directory, each under a new name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes rows of 8-bit R, G, B as the first free "tessora-shot-NNNN.png"
// (numbers from 0001 up); an existing file is never replaced. Returns the
// name, or an empty string (with the reason in why) on failure.
std::string window_screenshot_save(const std::vector<uint8_t>& rgb, int width, int height,
                                   std::string& why);
