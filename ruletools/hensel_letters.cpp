#include "ruletools/hensel_letters.h"

namespace {

// One arrangement of each letter of up to four live neighbours, as a gene
// number (the neighbours' weights: NW 128, N 64, NE 32, E 16, SE 8, S 4,
// SW 2, W 1, as engine/chromosome.h names them); the others are
// its turns and mirror images. Five to seven neighbours are the dead cells
// of the same letter's arrangement of eight minus that many.
struct Letter {
  char letter;
  int gene;
};

constexpr Letter ONE[] = {{'c', 2}, {'e', 1}};
constexpr Letter TWO[] = {{'c', 10}, {'e', 5}, {'k', 9}, {'a', 3}, {'i', 17}, {'n', 34}};
constexpr Letter THREE[] = {{'c', 42}, {'e', 21}, {'k', 37}, {'a', 7},  {'i', 14},
                            {'n', 11}, {'y', 41}, {'q', 35}, {'j', 13}, {'r', 19}};
constexpr Letter FOUR[] = {{'c', 170}, {'e', 85}, {'k', 45}, {'a', 15}, {'i', 27}, {'n', 46}, {'y', 43},
                           {'q', 39},  {'j', 53}, {'r', 23}, {'t', 57}, {'w', 54}, {'z', 51}};

struct Count {
  std::string_view letters;
  const Letter* table;
};

constexpr Count COUNTS[] = {{"", nullptr},     {"ce", ONE},           {"cekain", TWO},
                            {"cekainyqjr", THREE}, {"cekainyqjrtwz", FOUR}};

// The count whose letters stand for `count`'s, and whether the dead cells
// are meant.
int base_count(int count) { return count <= 4 ? count : 8 - count; }

} // namespace

std::string_view hensel_letters(int count) {
  if (count < 0 || count > 8)
    return {};
  return COUNTS[base_count(count)].letters;
}

int neighbourhood_turned(int gene) { return ((gene >> 2) | (gene << 6)) & 0xFF; }

int neighbourhood_mirrored(int gene) {
  // NW <-> NE, W <-> E, SW <-> SE; N and S stay.
  constexpr int SWAPS[][2] = {{NEIGHBOUR_NW, NEIGHBOUR_NE}, {NEIGHBOUR_W, NEIGHBOUR_E}, {NEIGHBOUR_SW, NEIGHBOUR_SE}};
  int mirrored = gene & (NEIGHBOUR_N | NEIGHBOUR_S);
  for (const auto& swap : SWAPS) {
    if (gene & swap[0])
      mirrored |= swap[1];
    if (gene & swap[1])
      mirrored |= swap[0];
  }
  return mirrored;
}

NeighbourhoodSet hensel_arrangements(int count, char letter) {
  NeighbourhoodSet set;
  const std::string_view letters = hensel_letters(count);
  const std::size_t index = letters.find(letter);
  if (letter == '\0' || index == std::string_view::npos)
    return set;
  int gene = COUNTS[base_count(count)].table[index].gene;
  if (count > 4)
    gene ^= 0xFF;
  for (int mirror = 0; mirror < 2; ++mirror) {
    for (int turn = 0; turn < 4; ++turn) {
      set.set(static_cast<std::size_t>(gene));
      gene = neighbourhood_turned(gene);
    }
    gene = neighbourhood_mirrored(gene);
  }
  return set;
}
