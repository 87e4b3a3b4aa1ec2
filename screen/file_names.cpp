#include "screen/file_names.h"

#include <algorithm>
#include <cstddef>

#include "platform/dos.h"
#include "platform/host_text.h"

std::vector<std::string> file_names_list(const std::string& directory, SortedItemArray& shown) {
  // Sorted by the real names first; only then does each item take its shown
  // text, which may sort differently. Sorted beforehand in the same order,
  // so that each add lands at the end instead of moving the items after it.
  std::vector<std::string> found = dos_find_files(directory);
  std::sort(found.begin(), found.end(),
            [](const std::string& a, const std::string& b) { return item_text_before(a, b); });
  for (const std::string& name : found) shown.add(ListItem(name.c_str()));
  shown.keep_first(FILE_NAMES_MAX);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(shown.count()));
  for (int i = 0; i < shown.count(); ++i) {
    names.emplace_back(shown.at(i).text());
    shown.at(i) = ListItem(cp437_from_host_text(names.back()).c_str());
  }
  return names;
}
