// What the executables add around the program: recordings, grid snapshots,
// the population history. The program never calls these; an executable
// installs its tools here, the keyboard service lets them look at every
// poll, and the interactive backends hand them their own keys and every
// picture they present.
#pragma once

#include "platform/front/hotkeys.h"

#include <cstdint>
#include <string>

class FrontEndTools {
public:
  virtual ~FrontEndTools() = default;

  // Before every keyboard poll and read: the program may have computed a
  // generation since the last call.
  virtual void observe() = 0;
  // An interactive backend has just presented the display (now_ms on a
  // monotonic clock).
  virtual void presented(int64_t now_ms) = 0;
  // The tools' hotkeys: RECORD starts or stops a recording, SNAPSHOT saves
  // the grid, PLOT draws the history.
  virtual void record(int64_t now_ms) = 0;
  virtual void snapshot() = 0;
  virtual void plot() = 0;
  // What a backend's own key did (the window's screenshot), for the notice,
  // as if one of the tools' hotkeys had done it.
  virtual void tell(const std::string& what) = 0;
  // The line for the window's title and the terminal's notice line: what is
  // on (a recording) and what the last front-end key did; empty when there
  // is nothing to say.
  virtual const std::string& notice() const = 0;
};

// What the tools may read of the program: the generation its run screen's
// counter names. The executable that runs the program hands it over with
// the tools, so the tools need nothing of the program itself.
using ProgramGeneration = int32_t (*)();

// The tools in force (none by default), and the program's generation for
// them.
void platform_set_front_end(FrontEndTools* tools, ProgramGeneration generation);
FrontEndTools* platform_front_end();
// 0 while no query was handed over.
int32_t front_end_program_generation();
