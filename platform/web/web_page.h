// What the page (web_library.js) does for the program's side.
#pragma once

#include <cstdint>

extern "C" {
// Puts this rectangle of the 640 x 400 picture (rows of R, G, B, A bytes,
// the whole picture's width apart) on the canvas.
void web_show(const uint8_t* rgba, int x, int y, int width, int height);
// Lets the browser run until an event of the page or the timeout.
void web_wait(int timeout_ms);
// Lets the browser run what it has waiting (events, a picture), and no
// longer: a timer of 0 ms would wait at least 4 ms once nested.
void web_yield();
// The window's title, and the same facts for the status line.
void web_set_title(const char* title, const char* facts);
// Writes the scripted mode's dump into the page, once the files are stored.
void web_write_dump(const char* dump);
// The program changed its files: store them in the browser.
void web_files_changed();
// The program ended with this status: the page says so and offers a restart.
void web_ended(int status);
// A front-end tool wrote this file of the working directory (a path
// relative to it): the page stores it and offers it for download.
void web_tool_file(const char* path);
// Draws the population history's rows (generation as 32 bits, then cells,
// births and deaths as 16 bits each, 12 bytes a row) as a width x height
// PNG into the file at `path`, which the page then stores and offers.
void web_plot(const void* rows, int count, int width, int height, const char* path);
// A GIF recording, encoded by the page: begun with its palette (256
// colours 0xRRGGBB); a frame of this rectangle of a 320 x 200 picture of
// colour indices, shown for delay_cs hundredths of a second; ended, the
// page writing it to the file at `path` (relative to the working
// directory), storing and offering it, or dropping it when path is null.
// The end is 0 when the file could not be written.
void web_gif_begin(const uint32_t* palette);
void web_gif_frame(const uint8_t* picture, int left, int top, int width, int height, int delay_cs);
int web_gif_end(const char* path);
}
