// The SDL window and what it shows: the 640 x 400 picture scaled as
// window_layout says, full screen and the aspect correction, and a copy of
// what the window shows for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Opens the window titled "TESSORA", sized to a whole multiple of the
// 4:3 picture that fits the desktop. False (with the reason) when no display
// can be opened; SDL is then shut down again.
bool window_video_open(std::string& why);
void window_video_close();

// Draws the picture (SCREEN_WIDTH * SCREEN_HEIGHT values 0xRRGGBB) into the
// back buffer; window_video_show presents it.
void window_video_draw(const uint32_t* pixels);
void window_video_show();

// What the back buffer holds now, as rows of 8-bit R, G, B. False when the
// renderer cannot read it back.
bool window_video_read(std::vector<uint8_t>& rgb, int& width, int& height);

void window_video_toggle_full_screen();
void window_video_toggle_aspect_correction();
