// Animated GIF files of the 320 x 200 graphics screen, written with giflib:
// the native encoder of recordings (capture/gif_frames.h). The frame's
// bytes are the GIF's colour indices and its palette is the GIF's colour
// table, so a picture is kept exactly. Each GIF frame after the first holds
// only the rectangle in which the picture changed.
//
// The file is written as each frame is finished, and it is whole after each
// one: a write that fails (a full disk, the file size limit), a signal that
// ends the process, or an exit that skips close(), cuts it back to its last
// whole frame and ends it, or removes it when it has no frame yet
// (platform/front/file_seal.h).
#pragma once

#include "capture/gif_frames.h"

#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;
class FileOutput;

// The GIF of an output (whose descriptor it takes) named `name`.
GifFile gif_file_of(FileOutput& output, const std::string& name);

class GifWriter final : public GifFrames {
public:
  GifWriter();
  ~GifWriter() override;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  bool open(const GifFile& file, const uint32_t* palette, std::string& why) override;
  bool is_open() const override { return gif_ != nullptr; }
  // A write that fails cuts the file back to its last whole frame.
  bool add(const uint8_t* picture, int delay_cs, std::string& why) override;
  // The file is synced, unless a device or a pipe; one that could not be
  // written is cut back and ended.
  bool close(std::string& why) override;
  int frames() const override { return frames_; }

private:
  // giflib's output: the bytes go to out_, written to the file when it is
  // full and at the end of each frame. The count, or 0 on a write failure.
  static int output(GifFileType* gif, const unsigned char* bytes, int size);
  bool write_out();
  // Writes out what is buffered; the file is whole there.
  bool frame_done(std::string& why);
  bool fail(std::string& why);
  void release();

  GifFileType* gif_ = nullptr;
  int fd_ = -1;
  int seal_ = -1;
  std::vector<uint8_t> out_;
  size_t buffered_ = 0;
  int64_t written_ = 0;
  int write_error_ = 0; // errno of a failed write
  std::string name_;
  bool syncs_ = false;
  std::vector<uint8_t> previous_; // the picture the file shows so far
  int frames_ = 0;
};
