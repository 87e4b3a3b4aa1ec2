// Runs tessora-convert (or another command) and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandResult {
  int status = -1;
  std::string out; // standard output, then standard error
};

// `command` is given to the shell as it is; standard error follows
// standard output into `out`.
inline CommandResult run_command(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline CommandResult run_convert(const std::string& arguments) {
  return run_command(std::string(TESSORA_CONVERT_PATH) + " " + arguments);
}
