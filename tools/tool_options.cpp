/*
 * Walks ENGINE_NAMES once into two lists, bare names for the refusal and names with the default
 * marked for the help.
 */
#include "tools/tool_options.h"

#include <string>
#include <vector>

CommandOption engine_option(EngineKind& engine, bool once) {
  std::vector<std::string> names, described;
  for (const EngineName& named : ENGINE_NAMES) {
    names.emplace_back(named.name);
    described.push_back(std::string(named.name) + (named.kind == ENGINE_DEFAULT ? " (the default)" : ""));
  }
  const std::string choices = command_line_choices(names);
  // The handler outlives this call: it owns a copy of choices but holds engine by reference, so
  // the caller's variable must still exist when the line is parsed.
  return {"--engine", "NAME",
          command_line_choices(described) + ": the engine that computes the\ngenerations; both give the same results",
          [&engine, choices](std::string_view value) -> std::optional<std::string> {
            const std::optional<EngineKind> kind = engine_kind_named(value);
            if (!kind)
              return "unknown engine '" + std::string(value) + "' (" + choices + ")";
            engine = *kind;
            return std::nullopt;
          },
          once};
}
