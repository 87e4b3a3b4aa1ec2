// The options that more than one executable takes, as entries of their
// command lines.
#pragma once

#include "engine/engine_select.h"
#include "platform/front/command_line.h"

// --engine NAME: sets `engine`; its help and its refusal name every engine.
CommandOption engine_option(EngineKind& engine, bool once);
