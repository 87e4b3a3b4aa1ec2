/*
 * Keeps the program's one current engine choice and translates between engine kinds and their
 * names through a shared table.
 */
#include "engine/engine_select.h"

#include "engine/held_state.h"

namespace {

EngineKind in_use = ENGINE_DEFAULT;

} // namespace

std::optional<EngineKind> engine_kind_named(std::string_view name) {
  for (const EngineName& named : ENGINE_NAMES)
    if (name == named.name)
      return named.kind;
  return std::nullopt;
}

const char* engine_name(EngineKind kind) {
  for (const EngineName& named : ENGINE_NAMES)
    if (kind == named.kind)
      return named.name;
  return "";
}

void engine_use(EngineKind kind) {
  // Brings the cell bytes and lists up to date before the list engine works on them.
  if (kind == EngineKind::LISTS)
    engine_hand_back_state();
  in_use = kind;
}

EngineKind engine_in_use() { return in_use; }
