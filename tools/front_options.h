// The command line of the interactive front ends (tessora, tessora-term):
//   [--speed N|max] [--engine NAME] [--help] [--version] [DIR]
// The program itself reads none; these are the front end's own.
#pragma once

#include "engine/engine_select.h"
#include "platform/front/command_line.h"
#include "platform/front/pace.h"

#include <string>

struct FrontOptions {
  int speed = PACE_DEFAULT; // a step of the ladder, or PACE_UNLIMITED
  EngineKind engine = ENGINE_DEFAULT;
  std::string dir; // where to start; empty: where we are
};

// The command line of the front end called `name`, read into `options`
// (which must outlive it). Touches nothing outside: whether DIR exists is
// for the caller to see. A later --speed or --engine replaces an earlier.
CommandLine front_command_line(const std::string& name, FrontOptions& options);
