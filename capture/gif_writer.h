// Animated GIF files of the 320 x 200 graphics screen. The frame's bytes are
// the GIF's colour indices and its palette is the GIF's colour table, so a
// picture is kept exactly. Each GIF frame after the first holds only the
// rectangle in which the picture changed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GifFileType;

// A rectangle of the picture; width 0 when it is empty.
struct GifRect {
  int left, top, width, height;
  bool operator==(const GifRect&) const = default;
};

// The smallest rectangle holding every pixel in which two pictures of
// width x height bytes differ.
GifRect gif_changed_rect(const uint8_t* before, const uint8_t* after, int width, int height);

class GifWriter {
public:
  GifWriter();
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Starts an animation that loops for ever, on a descriptor opened for
  // writing (taken over: closed by close() or on failure). palette: 256
  // colours 0xRRGGBB. False with the reason in why.
  bool open(int fd, const std::string& name, const uint32_t* palette, std::string& why);
  bool is_open() const { return gif_ != nullptr; }
  // Adds a picture of FRAME_PICTURE_BYTES colour indices, shown for delay_cs
  // hundredths of a second (at most 65,535). False with the reason on a
  // write failure; the file is then closed.
  bool add(const uint8_t* picture, int delay_cs, std::string& why);
  // Finishes the file; false with the reason when it could not be written.
  bool close(std::string& why);

  int frames() const { return frames_; }

private:
  bool fail(std::string& why);

  GifFileType* gif_ = nullptr;
  std::string name_;
  std::vector<uint8_t> previous_; // the picture the file shows so far
  int frames_ = 0;
};
