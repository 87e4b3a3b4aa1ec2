// Files the front ends make under numbered names (screenshots, recordings,
// plots, snapshots): each under the first free number, never over a file
// that exists.
#pragma once

#include <string>
#include <string_view>

class NumberedNames {
public:
  // format: a printf format with one %04d, such as "tessora-shot-%04d.png".
  explicit NumberedNames(const char* format) : format_(format) {}

  // Creates the first free name for writing; the descriptor, or -1 with the
  // reason in why.
  int create(std::string& name, std::string& why);
  // Writes `bytes` whole under a hidden temporary name beside them, syncs
  // it, and gives it the first free name in one step (a name taken
  // meanwhile is stepped over, never replaced); false with the reason in
  // why, and then nothing is left.
  bool save(std::string_view bytes, std::string& name, std::string& why);

private:
  bool publish(const std::string& temporary, std::string& name, std::string& why);
  std::string name_of(int number) const;

  const char* format_;
  // The number the next search starts from: each file of a session is then
  // found at the first try, and earlier sessions' files are stepped over.
  int next_ = 1;
};
