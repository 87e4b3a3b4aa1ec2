// A picture of the population history: live cells, births and deaths over
// the generations, with labelled axes, drawn by PLplot into a PNG.
#pragma once

#include "capture/population_history.h"

#include <cstdio>
#include <string>

constexpr int PLOT_WIDTH = 800;
constexpr int PLOT_HEIGHT = 500;

// Draws the history's rows into `file` (opened for writing, taken over and
// closed) as a PNG of width x height pixels. False with the reason in why.
bool population_plot(const PopulationHistory& history, std::FILE* file, int width, int height,
                     std::string& why);
