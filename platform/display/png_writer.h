// PNG files of pictures, encoded with zlib: 8-bit grey, 8-bit indices into a
// palette of RGB colours, or 8-bit R, G, B.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class PngPixels { grey, indexed, rgb };

struct PngPicture {
  int width = 0, height = 0;    // at least 1 each
  PngPixels kind = PngPixels::rgb;
  const uint8_t* pixels = nullptr;    // rows top to bottom, one byte a pixel (three for rgb), no gap
  std::span<const uint32_t> palette;  // indexed only: 1 to 256 colours 0xRRGGBB
};

// The picture as the bytes of a PNG file; empty when zlib cannot compress it
// (out of memory).
std::string png_encode(const PngPicture& picture);
