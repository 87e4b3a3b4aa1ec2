// The picture fitted to its rectangle of the window on the CPU, as
// window_layout describes it: each window pixel is the linear blend of the
// whole-multiple enlargement at that pixel's centre. The enlargement is never
// made: every pixel of it is a picture pixel, so each window pixel blends at
// most four picture pixels, found through a table per column and per row.
// Any rectangle of the window can be computed alone, with exactly the values
// a whole redraw gives it, so a small change of the picture costs little.
#pragma once

#include "platform/display/render.h"
#include "platform/window/window_scaling.h"

#include <cstdint>
#include <vector>

class PictureFit {
public:
  // Makes the tables for this layout (allocates: only when the layout
  // changes).
  void set_layout(const WindowLayout& layout);
  const WindowLayout& layout() const { return layout_; }

  // The window pixels that read some picture pixel of `area`, in window
  // coordinates; empty (width or height 0) when none does.
  PixelRect covering(PixelRect area) const;

  // Computes the window pixels of `area` (window coordinates, clipped to the
  // layout's rectangle) from the picture (SCREEN_WIDTH * SCREEN_HEIGHT
  // values 0xRRGGBB) into `window` (pitch: pixels from one row to the next).
  void draw(const uint32_t* picture, PixelRect area, uint32_t* window, int pitch);

  // The two picture pixels that a window column or row reads along one
  // axis, and the share of the second in 256ths.
  struct Tap {
    int first, second;
    uint32_t weight;
  };

private:
  const uint32_t* line(const uint32_t* picture, int row, int left, int right);

  WindowLayout layout_{1, 0, 0, 0, 0};
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> lines_[2];
  int line_rows_[2] = {-1, -1};
};
