// The start of an interactive front end: its command line read, --help and
// --version answered, a refusal said in one line, the working directory
// changed, all before anything opens.
#pragma once

#include "platform/front/hotkeys.h"

#include <optional>

// The keys a front end keeps for itself, as --help lists them: its set of
// hotkeys, and what else it reads that the program never sees.
struct FrontKeys {
  const char* where;  // "window"
  HotkeySet hotkeys;
  const char* others; // one line each
};
extern const FrontKeys FRONT_WINDOW_KEYS;
extern const FrontKeys FRONT_TERMINAL_KEYS;

struct FrontEnd {
  const char* name; // as the command is called
  FrontKeys keys;
  const char* note; // a last paragraph for --help, or null
};

// The status to end with at once (0 after --help or --version, 2 after a
// refusal), or none: the front end starts at `speed`, in the directory the
// command line named, with the engine it named in use.
std::optional<int> front_start(int argc, char** argv, const FrontEnd& front, int& speed);
