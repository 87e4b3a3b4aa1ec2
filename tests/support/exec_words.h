// For a child a test forked: becomes the program the first word names, the
// words its arguments; ends with status 127 when it cannot.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

[[noreturn]] inline void exec_words(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}
