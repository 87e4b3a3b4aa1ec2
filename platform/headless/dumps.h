// The files the headless runner writes of the display as it is at the end.
#pragma once

#include <string>

// Each path names a dump to write; an empty one asks for none.
struct DumpPaths {
  std::string text;      // 25 lines of UTF-8: the text screen, or in mode 19 the shadow
  std::string frame;     // the 320 x 200 frame as a palette PNG in the default palette
  std::string frame_raw; // all 65,536 frame bytes
  std::string screen;    // PNG of the 640 x 400 picture a window would show
};

// Each returns false, after one line on standard error, when it cannot write.
bool dump_text(const std::string& path);
bool dump_frame(const std::string& path);
bool dump_frame_raw(const std::string& path);
bool dump_screen(const std::string& path);

// Writes every dump asked for (all of them even when one fails); false when
// any failed.
bool dumps_write(const DumpPaths& paths);
