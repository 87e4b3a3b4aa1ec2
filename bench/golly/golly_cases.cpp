// Writes the cases of the Golly comparison into a directory: for each, a
// TESSORA directory (patterns/ with the pattern, rules/ with the rule) and,
// on standard output, one line "name generations directory golly-rule" for
// compare.sh. The pattern files are Life 1.05, which bgolly reads too; the
// grid's interior is Golly's bounded plane of 253 x 198 cells, with the
// origin at the same cell.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/engine/bench_patterns.h"
#include "engine/bit_kernel.h"

namespace {

namespace fs = std::filesystem;
using bench_patterns::Rule;
using bench_patterns::all_on_rule;
using bench_patterns::life_rule;
using bench_patterns::random_rule;

constexpr const char* PLANE = ":P253,198";

std::string glider() { return "#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n"; }
std::string r_pentomino() { return "#Life 1.05\n#P -1 -1\n.**\n**.\n.*.\n"; }

// Grid row 100 and column 127 are Life 1.05's origin, as the glider's
// shows.
std::string gosper_gun() {
  std::string text = "#Life 1.05\n#P " + std::to_string(bench_patterns::GOSPER_GUN_COL - 127) + " " +
                     std::to_string(bench_patterns::GOSPER_GUN_ROW - 100) + "\n";
  for (const char* row : bench_patterns::GOSPER_GUN)
    text += std::string(row) + "\n";
  return text;
}

// Every interior cell alive with probability 1/2, in two blocks (a line of
// the pattern reader holds at most 149 cells).
std::string soup() {
  std::mt19937 random(1234);
  std::string text = "#Life 1.05\n";
  for (auto [left, right] : {std::pair{-126, 0}, std::pair{1, 126}}) {
    text += "#P " + std::to_string(left) + " -99\n";
    for (int y = -99; y <= 98; ++y) {
      for (int x = left; x <= right; ++x)
        text += random() % 2 ? '*' : '.';
      text += '\n';
    }
  }
  return text;
}

// The rule as Golly's MAP: for each 3 x 3 neighbourhood, bits NW N NE W C
// E SW S SE from the highest, the next state, 512 bits in base64. A dead
// cell with no live neighbour is never evaluated here, so it stays dead.
std::string golly_map(const Rule& rule) {
  std::array<bool, 512> next{};
  for (int i = 0; i < 512; ++i) {
    auto bit = [i](int b) { return (i >> b) & 1; };
    const int gene = bit(8) * 128 + bit(7) * 64 + bit(6) * 32 + bit(3) * 16 + bit(0) * 8 + bit(1) * 4 +
                     bit(2) * 2 + bit(5);
    const bool alive = bit(4);
    const int16_t code = rule[gene];
    next[i] = (alive || gene != 0) && (code == BEHAVIOUR_ON || (code == BEHAVIOUR_KEEP && alive) ||
                                       (code == BEHAVIOUR_FLIP && !alive));
  }
  static const char* const DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string map = "MAP";
  for (int i = 0; i < 512; i += 6) {
    int value = 0;
    for (int b = 0; b < 6; ++b)
      value = value * 2 + (i + b < 512 && next[i + b]);
    map += DIGITS[value];
  }
  return map;
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void emit(const fs::path& root, const std::string& name, int generations, const std::string& pattern, const Rule& rule,
          const std::string& golly_rule) {
  const fs::path dir = root / name;
  fs::create_directories(dir / "patterns");
  fs::create_directories(dir / "rules");
  write(dir / "patterns" / "CASE.LIF", pattern);
  std::string bytes;
  for (int16_t code : rule)
    bytes += static_cast<char>(code);
  write(dir / "rules" / "CASE", bytes);
  std::printf("%s %d %s %s%s\n", name.c_str(), generations, dir.c_str(), golly_rule.c_str(), PLANE);
}

} // namespace

int main(int argc, char** argv) {
  // The instruction set the bit engine takes under the cap TESSORA_SIMD
  // sets, as every program does.
  if (argc == 2 && std::string(argv[1]) == "--target") {
    std::printf("%s\n", bit_kernel_target_name());
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: golly_cases DIR | --target\n");
    return 2;
  }
  const fs::path root = argv[1];
  emit(root, "glider", 1000, glider(), life_rule(), "B3/S23");
  emit(root, "r-pentomino-1000", 1000, r_pentomino(), life_rule(), "B3/S23");
  emit(root, "r-pentomino-10000", 10000, r_pentomino(), life_rule(), "B3/S23");
  emit(root, "soup-1000", 1000, soup(), life_rule(), "B3/S23");
  emit(root, "soup-3000", 3000, soup(), life_rule(), "B3/S23");
  emit(root, "soup-20000", 20000, soup(), life_rule(), "B3/S23");
  emit(root, "gosper-gun-10000", 10000, gosper_gun(), life_rule(), "B3/S23");
  emit(root, "gosper-gun-100000", 100000, gosper_gun(), life_rule(), "B3/S23");
  emit(root, "all-on-1000", 1000, r_pentomino(), all_on_rule(), "B12345678/S012345678");
  emit(root, "random-rule-1000", 1000, soup(), random_rule(), golly_map(random_rule()));
  return 0;
}
