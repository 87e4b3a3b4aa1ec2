// The window backend: the emulated PC shown in an SDL2 window, its keyboard
// fed from the window's key events.
#pragma once

#include "platform/front/backend.h"

#include <memory>
#include <string>

// Opens the window, its runs paced at `speed` (generations a second, or
// PACE_UNLIMITED); null (with the reason in why) when no display can be
// opened. The backend closes the window when the program finishes.
std::unique_ptr<Backend> window_backend_open(int speed, std::string& why);
