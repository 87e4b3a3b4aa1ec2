// Animated GIF files of the 320 x 200 graphics screen. The frame's bytes are
// the GIF's colour indices and its palette is the GIF's colour table, so a
// picture is kept exactly. Each GIF frame after the first holds only the
// rectangle in which the picture changed.
//
// The file is written as each frame is finished, and it is whole after each
// one: a write that fails (a full disk, the file size limit), a signal that
// ends the process, or an exit that skips close(), cuts it back to its last
// whole frame and ends it, or removes it when it has no frame yet
// (platform/front/file_seal.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GifFileType;
class FileOutput;

// Where a GIF goes.
struct GifFile {
  int fd = -1;        // opened for writing at its start
  std::string name;   // for messages
  std::string sealed; // the file fd writes, cut back as above; empty for a
                      // device or a pipe, which cannot be
  std::string put_at; // where the sealed file is renamed; empty: it stays
};
// The GIF of an output (whose descriptor it takes) named `name`.
GifFile gif_file_of(FileOutput& output, const std::string& name);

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

  // Starts an animation that loops for ever in the file (its descriptor
  // taken over: closed by close() or on failure). palette: 256 colours
  // 0xRRGGBB. False with the reason in why.
  bool open(const GifFile& file, const uint32_t* palette, std::string& why);
  bool is_open() const { return gif_ != nullptr; }
  // Adds a picture of FRAME_PICTURE_BYTES colour indices, shown for delay_cs
  // hundredths of a second (at most 65,535). False with the reason on a
  // write failure; the file is then cut back, ended and closed.
  bool add(const uint8_t* picture, int delay_cs, std::string& why);
  // Finishes the file (synced, unless a device or a pipe); false with the
  // reason when it could not be written, and it is then cut back and ended.
  bool close(std::string& why);

  int frames() const { return frames_; }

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
