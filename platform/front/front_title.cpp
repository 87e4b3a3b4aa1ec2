#include "platform/front/front_title.h"

#include "platform/front/pace.h"

#include <cstdio>

void front_title(const FrontFacts& facts, char (&title)[FRONT_TITLE_SIZE]) {
  char speed[PACE_TEXT_SIZE];
  pace_text(facts.speed, speed);
  if (facts.tools.empty())
    std::snprintf(title, sizeof title, "TESSORA - %s", speed);
  else
    std::snprintf(title, sizeof title, "TESSORA - %s - %.*s", speed,
                  static_cast<int>(facts.tools.size()), facts.tools.data());
}
