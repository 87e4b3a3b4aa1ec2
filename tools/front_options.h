// The command line of the interactive front ends (tessora, tessora-term):
//   [--speed N|max] [--engine NAME] [--help] [--version] [DIR]
// The program itself reads none; these are the front end's own.
#pragma once

#include "engine/engine_select.h"
#include "platform/front/pace.h"

#include <optional>
#include <string>

struct FrontOptions {
  int speed = PACE_DEFAULT; // a step of the ladder, or PACE_UNLIMITED
  EngineKind engine = ENGINE_DEFAULT;
  bool help = false;        // print the usage and end
  bool version = false;     // print the version and end
  std::string dir;          // where to start; empty: where we are
};

// Reads argv[1..argc-1] into options; a one-line message naming the fault
// when they cannot be read. --help or --version ends the reading (what
// follows is not looked at). Touches nothing outside: whether DIR exists is
// for the caller to see.
std::optional<std::string> front_options_parse(int argc, const char* const* argv,
                                               FrontOptions& options);

// The options and what they do, for the usage text.
extern const char* const FRONT_OPTIONS_HELP;
