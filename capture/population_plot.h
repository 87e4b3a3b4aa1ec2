// A picture of the population history: live cells, births and deaths over
// the generations, with labelled axes, drawn by PLplot into a PNG.
#pragma once

#include "capture/population_history.h"

#include <string>

constexpr int PLOT_WIDTH = 800;
constexpr int PLOT_HEIGHT = 500;
// The plots a front end makes, each under the first free number.
constexpr const char* PLOT_FILE_NAMES = "tessora-plot-%04d.png";

// Draws the history's rows as a PNG of width x height pixels, made in
// memory so that its writer sees every failure to write it. False with the
// reason in why.
bool population_plot(const PopulationHistory& history, int width, int height, std::string& png,
                     std::string& why);
