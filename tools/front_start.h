// The start of an interactive front end: its command line read, --help and
// --version answered, a refusal said in one line, the working directory
// changed, all before anything opens.
#pragma once

#include <optional>

// The keys a front end keeps for itself besides those both have, as --help
// lists them.
struct FrontKeys {
  const char* where; // "window"
  const char* keys;  // one line each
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
