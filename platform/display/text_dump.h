// The display as text: what the headless runner's text dump and the page's
// scripted mode write.
#pragma once

#include <string>

// 25 lines of UTF-8, each ended by a line feed: the text screen, or in mode
// 19 the shadow of the characters printed into the frame.
std::string display_text_dump();
