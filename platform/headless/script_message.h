// The one-line messages of the headless runner on standard error.
#pragma once

#include <string>

// Writes "tessora-script: " and the message as one line. Control bytes of
// the message, which may quote a token or a path as given, are written as
// \xNN, so that nothing read from input acts on the terminal.
void script_message(const std::string& message);
