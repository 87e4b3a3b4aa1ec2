// The key scripts of the headless runner: tokens such as ENTER, F5, CTRL-Q,
// "text", a single character, IDLE:N or a mouse action (CLICK:X,Y ...),
// turned into the steps that feed the keyboard and the mouse.
#pragma once

#include "platform/keyboard.h"
#include "platform/mouse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// So many keyboard polls that find the queue empty answer "no key".
struct ScriptIdle {
  uint32_t polls;
};

// A mouse step is one event of the mouse; each takes one poll that finds the
// keyboard empty, as a keystroke does.
using ScriptStep = std::variant<Keystroke, ScriptIdle, MouseEvent>;

// Keys files allow comments ('#' to the end of the line); command-line
// arguments do not, so that a '#' there types itself.
enum class KeyScriptComments { ALLOWED, NONE };

// Appends the steps of the white-space separated tokens of `text`. On an
// error nothing is appended and the message, naming the token, is returned.
std::optional<std::string> key_script_parse(std::string_view text, KeyScriptComments comments,
                                            std::vector<ScriptStep>& steps);
