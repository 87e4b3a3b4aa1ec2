// Where the 640 x 400 picture goes in a window of a given size, and how it
// gets there: first enlarged by a whole factor with nearest neighbour, so
// every source pixel becomes an even block, then fitted to the destination
// rectangle with linear filtering, which then only blends the seams between
// blocks. Pure arithmetic, so it is tested without a window.
#pragma once

struct WindowLayout {
  int scale;  // the enlargement: scale * 640 x scale * 400, at least 1
  int x, y;   // the destination rectangle in window pixels, centred
  int width, height;
};

// aspect_correction: fit the largest 4:3 rectangle, as a CRT showed the
// 320 x 200 and 640 x 400 modes. Without it the picture keeps square pixels
// at the largest whole multiple that fits (the picture fitted down when the
// window is smaller than 640 x 400).
WindowLayout window_layout(int window_width, int window_height, bool aspect_correction);
