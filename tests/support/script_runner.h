// Runs the tessora-script executable on a fixture directory with a key
// script and collects its exit status and dumps.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cleanup_guard.h"
#include "tests/support/temp_dir.h"

struct ScriptRun {
  int status = -1;
  std::vector<std::string> text; // the 25 dumped lines, trailing blanks cut
  std::string frame;             // all 65,536 frame bytes

  // Count characters of a line from column on (blanks beyond its end).
  std::string at(int row, int column, int count) const {
    std::string line = text.at(static_cast<size_t>(row));
    line.resize(static_cast<size_t>(column + count), ' ');
    return line.substr(static_cast<size_t>(column), static_cast<size_t>(count));
  }
  unsigned pixel(int x, int y) const { return static_cast<unsigned char>(frame.at(static_cast<size_t>(y * 320 + x))); }
};

// extra: more options of the runner, given before the others.
inline ScriptRun run_script(const std::filesystem::path& dir, const std::string& keys,
                            const std::vector<std::string>& extra = {}) {
  TempDir out;
  const std::string keys_file = (out.path() / "keys").string();
  const std::string text_file = (out.path() / "text").string();
  const std::string frame_file = (out.path() / "frame").string();
  std::ofstream(keys_file) << keys << '\n';

  const std::string program = TESSORA_SCRIPT_PATH;
  const std::string dir_arg = dir.string();
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& option : extra)
    argv.push_back(option.c_str());
  for (const char* option : {"--dir", dir_arg.c_str(), "--keys", keys_file.c_str(), "--text",
                             text_file.c_str(), "--frame-raw", frame_file.c_str()})
    argv.push_back(option);
  argv.push_back(nullptr);
  ScriptRun result;
  const pid_t test = getpid(), child = fork();
  if (child == 0) {
    cleanup_guard::end_with_test(test);
    execv(program.c_str(), const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int wait_status = 0;
  if (child > 0 && waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  }
  std::ifstream text(text_file);
  for (std::string line; std::getline(text, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    result.text.push_back(line);
  }
  result.text.resize(25);
  result.frame = out.read("frame");
  return result;
}
