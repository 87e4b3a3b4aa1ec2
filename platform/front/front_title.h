// The title a front end gives its window (or the terminal): the program's
// name and the facts of the front end itself, composed in one place so the
// window and the terminal say the same.
#pragma once

#include <string_view>

struct FrontFacts {
  int speed;              // the pace: generations a second, or PACE_UNLIMITED
  std::string_view tools; // the front-end tools' notice (a recording), or empty
};

constexpr int FRONT_TITLE_SIZE = 160;

// "TESSORA - 60 generations/s", "TESSORA - unlimited - <the tools' notice>";
// what does not fit is cut.
void front_title(const FrontFacts& facts, char (&title)[FRONT_TITLE_SIZE]);
// The same without the program's name ("60 generations/s - <notice>"), for
// a line beside the picture.
void front_facts(const FrontFacts& facts, char (&line)[FRONT_TITLE_SIZE]);
