// The include table (include_table.txt at the top of the tree) against
// every #include "..." of the tree: each file's module may include only
// what the table's line for it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct IncludeTable {
  std::map<std::string, std::set<std::string>> allowed; // module -> modules, headers or "*"
  std::vector<std::string> problems;                     // lines the table could not read
};

IncludeTable read_table(const fs::path& file) {
  IncludeTable table;
  std::ifstream in(file);
  if (!in)
    table.problems.push_back(file.string() + ": cannot be read");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string module;
    if (!(words >> module))
      continue;
    if (module.back() != ':') {
      table.problems.push_back("include_table.txt:" + std::to_string(number) + ": no ':' after the module");
      continue;
    }
    module.pop_back();
    std::set<std::string>& targets = table.allowed[module];
    for (std::string target; words >> target;)
      targets.insert(target);
  }
  return table;
}

// The module a file of the tree belongs to: the longest module folder that
// holds it; empty when none does.
std::string module_of(const IncludeTable& table, const std::string& path) {
  std::string best;
  for (const auto& [module, targets] : table.allowed)
    if (path.starts_with(module + "/") && module.size() > best.size())
      best = module;
  return best;
}

bool source_file(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".c";
}

// Every source file of the tree, relative to its root: build trees (a
// folder holding a CMakeCache.txt) and hidden folders are not part of it.
std::vector<std::string> tree_sources(const fs::path& root) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || fs::exists(it->path() / "CMakeCache.txt"))) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && source_file(it->path()))
      files.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One line for each include the table does not allow ("file:line: ..."),
// and for each file in no module.
std::vector<std::string> check_tree(const fs::path& root, const IncludeTable& table) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> faults;
  for (const std::string& file : tree_sources(root)) {
    const std::string module = module_of(table, file);
    if (module.empty()) {
      faults.push_back(file + ": in no module of the include table");
      continue;
    }
    const std::set<std::string>& allowed = table.allowed.at(module);
    std::ifstream in(root / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include_line))
        continue;
      std::string target = match[1];
      // A name beside the including file is that folder's own.
      const fs::path beside = fs::path(file).parent_path() / target;
      if (fs::exists(root / beside))
        target = beside.lexically_normal().generic_string();
      const std::string target_module = module_of(table, target);
      if (target_module == module || allowed.count("*") || allowed.count(target) ||
          (!target_module.empty() && allowed.count(target_module)))
        continue;
      faults.push_back(file + ":" + std::to_string(number) + ": " + module + " may not include " + target);
    }
  }
  return faults;
}

// A cycle among the table's modules, as "a -> b -> a"; empty when there is
// none. The platform's folders count as one module: they are one layer,
// whose libraries need each other only one way. A named header stands for
// its module.
std::string table_cycle(const IncludeTable& table) {
  const auto node = [&](const std::string& name) {
    const std::string module = table.allowed.count(name) ? name : module_of(table, name);
    return module.starts_with("platform") ? std::string("platform") : module;
  };
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [module, targets] : table.allowed)
    for (const std::string& target : targets)
      if (target != "*" && !node(target).empty() && node(target) != node(module))
        edges[node(module)].insert(node(target));
  std::map<std::string, int> state; // 1 on the path, 2 done
  std::vector<std::string> path;
  std::string cycle;
  const auto visit = [&](const auto& self, const std::string& at) -> void {
    state[at] = 1;
    path.push_back(at);
    for (const std::string& next : edges[at]) {
      if (!cycle.empty())
        break;
      if (state[next] == 1) {
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
          cycle += *it + " -> ";
        cycle += next;
      } else if (state[next] == 0) {
        self(self, next);
      }
    }
    path.pop_back();
    state[at] = 2;
  };
  for (const auto& [module, targets] : edges)
    if (cycle.empty() && state[module] == 0)
      visit(visit, module);
  return cycle;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

TEST(IncludeTable, EveryIncludeOfTheTreeIsAllowed) {
  const fs::path root = TESSORA_SOURCE_DIR;
  const IncludeTable table = read_table(root / "include_table.txt");
  ASSERT_TRUE(table.problems.empty()) << joined(table.problems);
  const std::vector<std::string> faults = check_tree(root, table);
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(IncludeTable, TheModulesBuildOnEachOtherWithoutACycle) {
  const IncludeTable table = read_table(fs::path(TESSORA_SOURCE_DIR) / "include_table.txt");
  EXPECT_EQ(table_cycle(table), "");

  TempDir tree;
  tree.write("include_table.txt", "platform: platform/front\n"
                                  "platform/front: platform\n"
                                  "engine: platform\n"
                                  "screen: engine\n"
                                  "app: screen\n"
                                  "tests: *\n");
  EXPECT_EQ(table_cycle(read_table(tree.path() / "include_table.txt")), "");
  tree.write("include_table.txt", "engine: platform screen/view.h\n"
                                  "screen: engine\n"
                                  "platform:\n");
  EXPECT_EQ(table_cycle(read_table(tree.path() / "include_table.txt")), "engine -> screen -> engine");
}

// The check itself, on a small tree: it must name the file and line of an
// include that goes up a layer or past the program-facing headers, and a
// file no module holds; a folder's own names, a named header and a module
// of its own pass.
TEST(IncludeTable, NamesTheFileAndLineOfEachForbiddenInclude) {
  TempDir tree;
  tree.write("include_table.txt", "platform: platform/front\n"
                                  "platform/front: platform\n"
                                  "engine: platform  # the PC only\n"
                                  "screen: engine platform\n"
                                  "tools: screen/keys.h\n");
  tree.write("platform/frame.h", "");
  tree.write("platform/front/pace.h", "#include \"platform/frame.h\"\n");
  tree.write("engine/grid.cpp", "#include \"engine/grid.h\"\n"
                                "#include <vector>\n"
                                "#include \"platform/frame.h\"\n"
                                "  #  include \"screen/view.h\"\n"
                                "#include \"platform/front/pace.h\"\n");
  tree.write("engine/grid.h", "");
  tree.write("screen/view.h", "#include \"engine/grid.h\"\n#include \"local.h\"\n");
  tree.write("screen/local.h", "");
  tree.write("screen/keys.h", "");
  tree.write("tools/main.cpp", "#include \"screen/keys.h\"\n#include \"screen/view.h\"\n");
  tree.write("loose/file.cpp", "");
  tree.write("out/CMakeCache.txt", "");
  tree.write("out/engine/ignored.cpp", "#include \"app/anything.h\"\n");
  tree.write(".git/engine/ignored.cpp", "#include \"app/anything.h\"\n");

  const IncludeTable table = read_table(tree.path() / "include_table.txt");
  ASSERT_TRUE(table.problems.empty()) << joined(table.problems);
  EXPECT_EQ(joined(check_tree(tree.path(), table)), "engine/grid.cpp:4: engine may not include screen/view.h\n"
                                                    "engine/grid.cpp:5: engine may not include platform/front/pace.h\n"
                                                    "loose/file.cpp: in no module of the include table\n"
                                                    "tools/main.cpp:2: tools may not include screen/view.h\n");
}

TEST(IncludeTable, RefusesALineWithoutAModule) {
  TempDir tree;
  tree.write("include_table.txt", "engine: platform\nscreen engine\n");
  EXPECT_EQ(joined(read_table(tree.path() / "include_table.txt").problems),
            "include_table.txt:2: no ':' after the module\n");
}

} // namespace
