// TESSORA in a text terminal, for machines without a display (over ssh, for
// instance).
#pragma once

#include "platform/front/backend.h"

#include <memory>
#include <string>

// Takes over the terminal the program was started from (raw keys, the
// alternate screen), its runs paced at `speed` (generations a second, or
// PACE_UNLIMITED); null (with the reason in why) when standard input or
// output is not a terminal or its modes cannot be set. The backend gives the
// terminal back when the program finishes.
std::unique_ptr<Backend> terminal_backend_open(int speed, std::string& why);
