/*
 * Joins the pace and the tools' notice into one line, then puts the program's name before it for
 * the title.
 */
#include "platform/front/front_title.h"

#include "platform/front/pace.h"

#include <cstdio>

void front_facts(const FrontFacts& facts, char (&line)[FRONT_TITLE_SIZE]) {
  char speed[PACE_TEXT_SIZE];
  pace_text(facts.speed, speed);
  if (facts.tools.empty())
    std::snprintf(line, sizeof line, "%s", speed);
  else
    std::snprintf(line, sizeof line, "%s - %.*s", speed, static_cast<int>(facts.tools.size()),
                  facts.tools.data());
}

void front_title(const FrontFacts& facts, char (&title)[FRONT_TITLE_SIZE]) {
  char line[FRONT_TITLE_SIZE];
  front_facts(facts, line);
  // The prefix takes 10 characters and the terminator 1, leaving 160 - 11 = 149 for the line.
  constexpr int NAME_LENGTH = sizeof "TESSORA - " - 1;
  std::snprintf(title, sizeof title, "TESSORA - %.*s", static_cast<int>(sizeof title) - NAME_LENGTH - 1, line);
}
