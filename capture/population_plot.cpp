/*
 * Draws the kept rows of a population history as a PNG held in memory. The rows give the axis
 * ranges first; then a PLplot stream writing to a memory file gets its settings, the axes, one
 * line for each entry of CURVES and the legend, and ending it yields the bytes. Lines and legend
 * both read CURVES, so their labels and colours agree.
 */
#include "capture/population_plot.h"

#include "capture/plplot_library.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Colour map 0 entries: the background, the axes and text, then the curves.
enum Colour : PLINT { BACKGROUND, INK, CELLS_COLOUR, BIRTHS_COLOUR, DEATHS_COLOUR, COLOURS };

// The arrays are indexed by Colour, so their order must follow the enum: cells (0, 0, 200) blue,
// births (30, 160, 40) green, deaths (200, 40, 40) red.
void set_colours(const PlplotLibrary& pl) {
  PLINT red[COLOURS] = {255, 0, 0, 30, 200};
  PLINT green[COLOURS] = {255, 0, 0, 160, 40};
  PLINT blue[COLOURS] = {255, 0, 200, 40, 40};
  pl.scmap0(red, green, blue, COLOURS);
}

struct Curve {
  const char* label;
  Colour colour;
  // A pointer to member lets one loop draw whichever count the curve shows.
  uint16_t PopulationRow::*field;
};

constexpr Curve CURVES[] = {
    {"cells", CELLS_COLOUR, &PopulationRow::cells},
    {"births", BIRTHS_COLOUR, &PopulationRow::births},
    {"deaths", DEATHS_COLOUR, &PopulationRow::deaths},
};
constexpr int CURVE_COUNT = sizeof CURVES / sizeof CURVES[0];

void draw_legend(const PlplotLibrary& pl) {
  PLINT options[CURVE_COUNT], colours[CURVE_COUNT], styles[CURVE_COUNT];
  PLFLT widths[CURVE_COUNT];
  const char* labels[CURVE_COUNT];
  for (int i = 0; i < CURVE_COUNT; ++i) {
    options[i] = PL_LEGEND_LINE;
    colours[i] = CURVES[i].colour;
    styles[i] = 1;
    widths[i] = 2.0;
    labels[i] = CURVES[i].label;
  }
  // One INK for each curve: a further curve without its own entry here would get 0, which is
  // BACKGROUND, and its label would not show.
  PLINT text_colours[CURVE_COUNT] = {INK, INK, INK};
  PLFLT legend_width, legend_height;
  pl.legend(&legend_width, &legend_height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
            PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.1, BACKGROUND,
            INK, 1, 0, 0, CURVE_COUNT, options, 1.0, 1.0, 1.5, 0.0, text_colours, labels, nullptr,
            nullptr, nullptr, nullptr, colours, styles, widths, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

bool population_plot(const PopulationHistory& history, int width, int height, std::string& png,
                     std::string& why) {
  const std::vector<PopulationRow>& rows = history.rows();
  if (rows.empty()) {
    why = "no generation has been computed yet";
    return false;
  }
  std::vector<PLFLT> x(rows.size()), y(rows.size());
  // Starting at 1 keeps the vertical axis from having no height when every count is 0.
  PLFLT top = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    x[i] = rows[i].generation;
    top = std::max<PLFLT>({top, PLFLT(rows[i].cells), PLFLT(rows[i].births), PLFLT(rows[i].deaths)});
  }
  // A single row would give an axis of no width, so generation 0 alone is plotted from 0 to 1.
  const PLFLT first = x.front(), last = std::max(x.back(), x.front() + 1);
  const char* unloaded = nullptr;
  // Loaded before the memory file is opened, so a failure here leaves nothing to close or free.
  const PlplotLibrary* library = plplot_library(unloaded);
  if (library == nullptr) {
    why = unloaded;
    return false;
  }
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&bytes, &size);
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  const PlplotLibrary& pl = *library;

  // A stream of its own, so plots made one after another never share state.
  PLINT stream;
  pl.mkstrm(&stream);
  pl.sdev("pngcairo");
  pl.sfile(file); // PLplot closes it
  pl.spage(0, 0, width, height, 0, 0);
  set_colours(pl);
  pl.init();
  pl.col0(INK);
  pl.env(first, last, 0, top * 1.35, 0, 0); // room for the legend above the curves
  pl.lab("generation", "cells", "Population of the run");
  pl.width(2.0);
  for (const Curve& curve : CURVES) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      y[i] = rows[i].*curve.field;
    pl.col0(curve.colour);
    pl.line(static_cast<PLINT>(rows.size()), x.data(), y.data());
  }
  pl.width(1.0);
  draw_legend(pl);
  pl.end1(); // closes the stream, which sets bytes and size
  png.assign(bytes, size);
  std::free(bytes);
  if (png.empty()) {
    why = "the plot came out empty";
    return false;
  }
  return true;
}
