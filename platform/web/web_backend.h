// The browser backend: the emulated PC shown on the page's canvas, its
// keyboard fed from the page's key events and buttons, its pace as the
// window's. Compiled with Emscripten and ASYNCIFY: every wait of the program
// yields to the browser.
#pragma once

#include "platform/front/backend.h"
#include "platform/headless/key_script.h"

#include <memory>
#include <optional>
#include <vector>

// The scripted mode: keys fed as the headless runner feeds them, then, when
// they run out and the program waits, one dump of the display written into
// the page; the page then goes on with the user's keys.
enum class WebDump { TEXT, FRAME };

struct WebScript {
  std::vector<ScriptStep> steps;
  WebDump dump = WebDump::TEXT;
};

std::unique_ptr<Backend> web_backend_open(std::optional<WebScript> script);
