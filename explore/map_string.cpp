/*
 * Writes a rule as text by asking, for each block number in turn, which gene its outer cells
 * select and whether the centre then lives.
 */
#include "explore/map_string.h"

namespace {

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int BLOCKS = 512;

// The gene of a 3 x 3 block, from its eight outer cells.
int gene_of_block(int block) {
  const auto cell = [block](int weight) { return (block & weight) != 0; };
  // Clockwise from NW at bit 7 to W at bit 0: block 288 (NW and W) is gene 129.
  return cell(256) << 7 | cell(128) << 6 | cell(64) << 5 | cell(8) << 4 | cell(1) << 3 | cell(2) << 2 |
         cell(4) << 1 | cell(32);
}

bool lives_next(const Genes& genes, int block) {
  const int gene = gene_of_block(block);
  const int16_t code = genes[gene];
  if (block & 16)
    return code == BEHAVIOUR_ON || code == BEHAVIOUR_KEEP;
  return gene != 0 && (code == BEHAVIOUR_ON || code == BEHAVIOUR_FLIP);
}

} // namespace

std::string map_string(const Genes& genes) {
  std::string text = "MAP";
  // 512 is not a multiple of six, so the last character covers blocks 510 and 511 and its low four
  // bits stay 0.
  for (int first = 0; first < BLOCKS; first += 6) {
    int sextet = 0;
    for (int block = first; block < first + 6; ++block)
      sextet = sextet << 1 | (block < BLOCKS && lives_next(genes, block));
    text += BASE64[sextet];
  }
  return text;
}
