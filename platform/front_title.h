// The title a front end gives its window (or the terminal): the program's
// name and the facts of the front end itself, composed in one place so the
// window and the terminal say the same.
#pragma once

struct FrontFacts {
  int speed; // the pace: generations a second, or PACE_UNLIMITED
};

constexpr int FRONT_TITLE_SIZE = 96;

// "TESSORA - 60 generations/s", "TESSORA - unlimited".
void front_title(const FrontFacts& facts, char (&title)[FRONT_TITLE_SIZE]);
