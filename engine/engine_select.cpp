/*
 * Translates between engine names and kinds through one table, and keeps the current choice that
 * the generation dispatch reads.
 */
#include "engine/engine_select.h"

#include "engine/held_state.h"

namespace {

EngineKind in_use = ENGINE_DEFAULT;

struct Named {
  EngineKind kind;
  const char* name;
};
constexpr Named NAMES[] = {{EngineKind::BITS, "bits"}, {EngineKind::LISTS, "lists"}};

} // namespace

std::optional<EngineKind> engine_kind_named(std::string_view name) {
  for (const Named& named : NAMES)
    if (name == named.name)
      return named.kind;
  return std::nullopt;
}

const char* engine_name(EngineKind kind) {
  for (const Named& named : NAMES)
    if (kind == named.kind)
      return named.name;
  return "";
}

void engine_use(EngineKind kind) {
  // Cell bytes and lists may be stale while the bit engine holds the state, so they are refreshed
  // before the lists take over.
  if (kind == EngineKind::LISTS)
    engine_hand_back_state();
  in_use = kind;
}

EngineKind engine_in_use() { return in_use; }
