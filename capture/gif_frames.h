// Where a recording's pictures go: an animated GIF of the 320 x 200
// graphics screen in the 256 colours of a palette, each frame after the
// first holding only the rectangle in which the picture changed. Each
// executable links the encoder it has (giflib natively, the page's script
// in the browser); what is recorded when is decided above it, once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Where a GIF goes.
struct GifFile {
  int fd = -1;        // opened for writing at its start
  std::string name;   // for messages
  std::string sealed; // the file fd writes, cut back when a write fails;
                      // empty for a device or a pipe, which cannot be
  std::string put_at; // where the sealed file is renamed; empty: it stays
};

// A rectangle of the picture; width 0 when it is empty.
struct GifRect {
  int left, top, width, height;
  bool operator==(const GifRect&) const = default;
};

// The smallest rectangle holding every pixel in which two pictures of
// width x height bytes differ.
GifRect gif_changed_rect(const uint8_t* before, const uint8_t* after, int width, int height);
// The part of a frame picture that a frame stores: the whole first one,
// then what changed since the one before, and at least one pixel (a frame
// cannot be empty).
GifRect gif_frame_rect(const uint8_t* before, const uint8_t* after, bool first);

class GifFrames {
public:
  virtual ~GifFrames() = default;

  // Starts an animation that loops for ever in the file (its descriptor
  // taken over: closed by close() or on failure). palette: 256 colours
  // 0xRRGGBB. False with the reason in why.
  virtual bool open(const GifFile& file, const uint32_t* palette, std::string& why) = 0;
  virtual bool is_open() const = 0;
  // Adds a picture of FRAME_PICTURE_BYTES colour indices, shown for delay_cs
  // hundredths of a second (at most 65,535). False with the reason on a
  // write failure; the file is then ended and closed.
  virtual bool add(const uint8_t* picture, int delay_cs, std::string& why) = 0;
  // Finishes the file; false with the reason when it could not be written.
  virtual bool close(std::string& why) = 0;
  virtual int frames() const = 0;
};

// The executable's encoder.
std::unique_ptr<GifFrames> gif_frames_new();
