#include "screen/file_names.h"

#include <cstddef>

#include "platform/display/cp437.h"
#include "platform/dos.h"

std::vector<std::string> file_names_list(const std::string& directory, SortedItemArray& shown) {
  // Sorted as Strings by the real bytes first; only then does each item take
  // its shown text, which may sort differently.
  for (const std::string& name : dos_find_files(directory)) shown.add(ListItem(name.c_str()));
  shown.keep_first(FILE_NAMES_MAX);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(shown.count()));
  for (int i = 0; i < shown.count(); ++i) {
    names.emplace_back(shown.at(i).text());
    shown.at(i) = ListItem(cp437_from_host_text(names.back()).c_str());
  }
  return names;
}
