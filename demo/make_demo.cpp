// Builds the generated part of the demo working directory, run from inside
// it: a rule file for each well-known outer-totalistic rule below, and a
// random soup pattern that fills most of the grid.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/chromosome.h"
#include "platform/dos.h"
#include "ruletools/birth_survival.h"
#include "ruletools/rule_files.h"

namespace {

struct TotalisticRule {
  const char* file_name;
  const char* born;     // neighbour counts at which a dead cell comes alive
  const char* survives; // neighbour counts at which a live cell stays alive
};

constexpr TotalisticRule RULES[] = {
    {"LIFE", "3", "23"},              // Conway's Life
    {"HIGHLIFE", "36", "23"},         // has a replicator
    {"DAYNIGHT", "3678", "34678"},    // symmetric under swapping live and dead
    {"SEEDS", "2", ""},               // every cell dies at once; explosive
    {"NODEATH", "3", "012345678"},    // Life without Death: ever-growing ink
    {"MAZE", "3", "12345"},           // grows maze-like corridors
};

// The soup is wider than a pattern line may be, so it is written as two
// blocks side by side, each well under the readers' line length.
constexpr int SOUP_BLOCKS = 2;
constexpr int SOUP_BLOCK_WIDTH = 120;
constexpr int SOUP_HEIGHT = 190;
constexpr int SOUP_LEFT = -120;
constexpr int SOUP_TOP = -95;

// A fixed xorshift sequence: the same soup on every build.
uint32_t soup_state = 0x2545F491u;
bool next_cell_alive() {
  soup_state ^= soup_state << 13;
  soup_state ^= soup_state >> 17;
  soup_state ^= soup_state << 5;
  return (soup_state >> 8) % 8 < 3; // three cells in eight alive
}

bool write_soup(const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "#Life 1.05\n"
         "#D Random soup: 240 x 190 cells, about three in eight alive,\n"
         "#D covering most of the grid. Under Conway's Life it boils\n"
         "#D for about 2,800 generations, sending gliders to crash at\n"
         "#D the edge, then settles into still lifes and blinkers.\n"
         "#D Try it under other rules too: Day & Night, Seeds, Maze.\n"
         "#N\n";
  for (int block = 0; block < SOUP_BLOCKS; ++block) {
    out << "#P " << SOUP_LEFT + block * SOUP_BLOCK_WIDTH << ' ' << SOUP_TOP << '\n';
    for (int row = 0; row < SOUP_HEIGHT; ++row) {
      std::string line(SOUP_BLOCK_WIDTH, '.');
      for (char& cell : line) {
        if (next_cell_alive()) cell = '*';
      }
      out << line << '\n';
    }
  }
  return static_cast<bool>(out.flush());
}

} // namespace

int main() {
  try {
    const int16_t chromosome = chromosome_allocate();
    for (const TotalisticRule& rule : RULES) {
      rule_genes_store(chromosome, rule_totalistic_genes(rule.born, rule.survives));
      rule_file_write(chromosome, rule.file_name);
    }
  } catch (const ProgramExit& exit) {
    std::fputs("\nmake_demo: cannot write the rule files\n", stderr);
    return exit.status;
  }
  if (!write_soup("patterns/SOUP.LIF")) {
    std::fputs("make_demo: cannot write patterns/SOUP.LIF\n", stderr);
    return 1;
  }
  return 0;
}
