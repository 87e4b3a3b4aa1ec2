// PLplot, loaded when the first plot is drawn rather than with the program:
// its libraries would add half a millisecond to every start.
#pragma once

#include <plplot/plplot.h>

// The PLplot calls the plot makes.
struct PlplotLibrary {
  decltype(&c_plmkstrm) mkstrm;
  decltype(&c_plsdev) sdev;
  decltype(&plsfile) sfile;
  decltype(&c_plspage) spage;
  decltype(&c_plscmap0) scmap0;
  decltype(&c_plinit) init;
  decltype(&c_plcol0) col0;
  decltype(&c_plenv) env;
  decltype(&c_pllab) lab;
  decltype(&c_plwidth) width;
  decltype(&c_plline) line;
  decltype(&c_pllegend) legend;
  decltype(&c_plend1) end1;
};

// The library, loaded on the first call; null (with the reason in `why`)
// when it cannot be.
const PlplotLibrary* plplot_library(const char*& why);
