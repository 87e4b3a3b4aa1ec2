// Which engine computes the generations: the bit-parallel one (the
// default) or the activity lists, the original design, kept as the
// reference. Both give the same cells, counts, used genes and frame bytes;
// every program chooses at start-up through these calls.
#pragma once

#include <optional>
#include <string_view>

enum class EngineKind { BITS, LISTS };

constexpr EngineKind ENGINE_DEFAULT = EngineKind::BITS;

// Every engine by the name the command lines give it, the default first.
struct EngineName {
  EngineKind kind;
  const char* name;
};
constexpr EngineName ENGINE_NAMES[] = {{EngineKind::BITS, "bits"}, {EngineKind::LISTS, "lists"}};

// "bits" or "lists"; nothing for any other name.
std::optional<EngineKind> engine_kind_named(std::string_view name);
const char* engine_name(EngineKind kind);

// The engine for the generations from now on; the automaton carries over.
void engine_use(EngineKind kind);
EngineKind engine_in_use();
