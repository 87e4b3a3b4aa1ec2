// The mouse tokens of the key scripts, in picture pixels (640 x 400):
// CLICK:X,Y RCLICK:X,Y DCLICK:X,Y, DRAG:X1,Y1:X2,Y2 and RDRAG:X1,Y1:X2,Y2
// (pressed at the first point, moved straight to the second in one step,
// released there), WHEEL:N@X,Y (N notches, negative up).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/key_script.h"

// Whether the token, in capitals, is meant as a mouse token (its name and a
// colon), so that a malformed one is reported as such.
bool mouse_token_named(std::string_view upper_token);

// Appends the token's mouse events, or none when a point lies outside the
// picture; on an error appends nothing and returns the message.
std::optional<std::string> mouse_token_parse(std::string_view token, std::vector<ScriptStep>& steps);
