/*
 * Runs a rule's first soup again from its seed and writes pictures of it to a GIF while it runs.
 * The soup calls a watch function at each generation, which updates one reused picture and adds it
 * when it is due.
 */
#include "explore/soup_gif.h"

#include <vector>

#include "capture/gif_writer.h"
#include "engine/grid_view.h"
#include "explore/picture_text.h"
#include "explore/seeds.h"
#include "explore/soup_run.h"
#include "platform/display/palette.h"
#include "platform/file_output.h"
#include "platform/frame.h"


bool soup_gif_write(const std::filesystem::path& path, const RuleGenes& genes, const TrialSettings& settings,
                    uint64_t rule_seed, int generations, const std::string& label, std::string& problem) {
  FileOutput output;
  GifWriter gif;
  if (!output.open(path.string(), problem, OutputName::own) ||
      !gif.open(gif_file_of(output, path.string()), vga_default_palette(), problem))
    return false;
  std::vector<uint8_t> picture(FRAME_PICTURE_BYTES, 0);
  // Eight characters fit beside the grid on each line.
  constexpr int LABEL_LEFT = GRID_COLS + 1, LABEL_LINE = 8;
  // Characters 0 to 7 start at row 4, characters 8 to 15 at row 14.
  for (std::size_t at = 0; at < label.size(); at += LABEL_LINE)
    picture_text(picture.data(), FRAME_WIDTH, LABEL_LEFT, 4 + 10 * static_cast<int>(at / LABEL_LINE),
                 std::string_view(label).substr(at, LABEL_LINE), SOUP_GIF_LABEL_COLOUR);
  GridBits lived{};
  // For 500 generations this is 500 / 150 + 1 = 4, giving pictures at 0, 4 and so on to 500, 126
  // in all.
  const int every = generations / SOUP_GIF_FRAMES + 1;
  bool written = true;
  const SoupRun::Watch watch = [&](int generation, const GridBits& cells) {
    // Gathered at every generation, drawn or not; otherwise a cell alive only between two pictures
    // would never show as having lived.
    for (int row = 0; row < GRID_ROWS; ++row)
      for (int word = 0; word < GRID_WORDS; ++word)
        lived.words[row][word] |= cells.words[row][word];
    // After a failed picture the soup runs on but nothing more is added, so `problem` keeps the
    // first reason.
    if ((generation % every != 0 && generation != generations) || !written)
      return;
    for (int row = 0; row < GRID_ROWS; ++row)
      for (int col = 0; col < GRID_COLS; ++col)
        picture[row * FRAME_WIDTH + col] = cells.alive(row, col)   ? COLOUR_DRAWN_LIVE
                                           : lived.alive(row, col) ? COLOUR_HAS_LIVED
                                                                   : 0;
    written = gif.add(picture.data(), SOUP_GIF_DELAY_CS, problem);
  };
  // The limit must be the trial's own, so that the soup ends at `generations` again and its last
  // picture is drawn.
  SoupRun soup(settings.generations);
  ObjectFinder finder;
  finder.start(genes);
  soup.run(genes, settings.density, seed_of_stream(rule_seed, SEED_STREAM_SOUP), finder, &watch);
  // The GIF is closed before the file under it is finished, and a failure at any step skips the
  // rest.
  return written && gif.close(problem) && output.finish(problem);
}
