// An animated GIF read back with giflib: every frame drawn over the ones
// before it, as a viewer shows them, and each frame's delay.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

struct GifFrame {
  std::vector<uint8_t> picture; // the whole screen after this frame
  int left, top, width, height; // the rectangle the frame stored
  int delay_cs;
};

struct GifRead {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint32_t> palette; // 0xRRGGBB
  std::vector<GifFrame> frames;
  int loops = -1; // the NETSCAPE2.0 extension's loop count (0: for ever); -1 without one
};

// The loop count of a NETSCAPE2.0 application block among these, if any.
inline int gif_loops(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& app = blocks[i];
    const ExtensionBlock& data = blocks[i + 1];
    if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0" &&
        data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1)
      return data.Bytes[1] | data.Bytes[2] << 8;
  }
  return -1;
}

inline GifRead gif_read(const std::string& path) {
  GifRead read;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif)
    return read;
  if (DGifSlurp(gif) != GIF_OK || !gif->SColorMap) {
    DGifCloseFile(gif, &error);
    return read;
  }
  read.width = gif->SWidth;
  read.height = gif->SHeight;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType c = gif->SColorMap->Colors[i];
    read.palette.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
  }
  std::vector<uint8_t> screen(static_cast<size_t>(read.width * read.height), 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x)
        screen[(d.Top + y) * read.width + d.Left + x] = image.RasterBits[y * d.Width + x];
    if (read.loops < 0)
      read.loops = gif_loops(image.ExtensionBlocks, image.ExtensionBlockCount);
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    read.frames.push_back({screen, d.Left, d.Top, d.Width, d.Height, control.DelayTime});
  }
  read.ok = true;
  DGifCloseFile(gif, &error);
  return read;
}
