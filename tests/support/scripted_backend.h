// A backend that hands out a fixed list of keystrokes, one each time the
// program finds the keyboard queue empty, and ends the program with status 3
// when a blocking read finds the list used up (which shows that the program
// was waiting for a key).
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

class ScriptedBackend : public Backend {
public:
  std::deque<Keystroke> script;
  int finished_with = -1;

  void poll(bool queue_empty) override {
    if (queue_empty)
      feed();
  }
  void wait_for_key() override {
    if (script.empty())
      dos_exit(3);
    feed();
  }
  void finish(int status) override { finished_with = status; }

private:
  void feed() {
    if (script.empty())
      return;
    keyboard_push(script.front());
    script.pop_front();
  }
};

// For code that only polls: a poll that finds both the queue and the list
// empty ends the program too, where a plain script would poll for ever.
class PollingScriptedBackend : public ScriptedBackend {
public:
  void poll(bool queue_empty) override {
    if (queue_empty && script.empty())
      dos_exit(3);
    ScriptedBackend::poll(queue_empty);
  }
};

// Typed characters; their scan codes do not matter to the reads.
inline std::vector<Keystroke> typed(const std::string& text) {
  std::vector<Keystroke> keys;
  for (unsigned char ch : text)
    keys.push_back({ch, 0});
  return keys;
}
