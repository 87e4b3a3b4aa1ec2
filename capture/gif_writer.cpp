#include "capture/gif_writer.h"

#include "platform/file_output.h"
#include "platform/front/file_seal.h"
#include "platform/frame.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr int COLOURS = 256;
constexpr int COLOUR_BITS = 8;
constexpr int MAX_DELAY_CS = 65535;
constexpr uint8_t GIF_TRAILER = 0x3B;
// Written out whenever it fills: a frame's compressed data is at most about
// 100 KB.
constexpr size_t OUT_BUFFER_BYTES = 64 * 1024;

// The application extension that makes viewers loop the animation for ever.
bool put_loop_extension(GifFileType* gif) {
  static const char application[] = "NETSCAPE2.0";
  static const uint8_t loop_for_ever[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, application) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop_for_ever, loop_for_ever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Each frame is drawn over the picture before it, which stays.
bool put_delay(GifFileType* gif, int delay_cs) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = std::clamp(delay_cs, 0, MAX_DELAY_CS);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
         GIF_OK;
}

} // namespace

std::unique_ptr<GifFrames> gif_frames_new() { return std::make_unique<GifWriter>(); }

GifWriter::GifWriter() = default;

GifWriter::~GifWriter() {
  std::string ignored;
  if (gif_)
    close(ignored);
}

int GifWriter::output(GifFileType* gif, const unsigned char* bytes, int size) {
  GifWriter& writer = *static_cast<GifWriter*>(gif->UserData);
  for (int left = size; left > 0;) {
    if (writer.buffered_ == writer.out_.size() && !writer.write_out())
      return 0;
    const size_t part = std::min(static_cast<size_t>(left), writer.out_.size() - writer.buffered_);
    std::memcpy(writer.out_.data() + writer.buffered_, bytes, part);
    writer.buffered_ += part;
    bytes += part;
    left -= static_cast<int>(part);
  }
  return size;
}

bool GifWriter::write_out() {
  if (!file_output_put(fd_, out_.data(), buffered_, write_error_))
    return false;
  written_ += static_cast<int64_t>(buffered_);
  buffered_ = 0;
  return true;
}

bool GifWriter::frame_done(std::string& why) {
  if (!write_out())
    return fail(why);
  file_seal_whole(seal_, written_);
  return true;
}

GifFile gif_file_of(FileOutput& output, const std::string& name) {
  const bool in_place = output.target().empty();
  const std::string written = output.written();
  return {output.take_fd(), name, in_place ? std::string() : written, output.target()};
}

bool GifWriter::open(const GifFile& file, const uint32_t* palette, std::string& why) {
  // The buffers are made for the first file: a program that records
  // nothing does not pay for them.
  out_.resize(OUT_BUFFER_BYTES);
  previous_.resize(FRAME_PICTURE_BYTES);
  name_ = file.name;
  frames_ = 0;
  fd_ = file.fd;
  syncs_ = !file.sealed.empty();
  buffered_ = 0;
  written_ = 0;
  write_error_ = 0;
  int error = 0;
  gif_ = EGifOpen(this, output, &error);
  if (!gif_) {
    release();
    why = name_ + ": " + GifErrorString(error);
    return false;
  }
  GifColorType colours[COLOURS];
  for (int i = 0; i < COLOURS; ++i)
    colours[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                  static_cast<GifByteType>(palette[i])};
  // Before the screen descriptor, which writes the version: frame delays
  // need GIF89a.
  EGifSetGifVersion(gif_, true);
  ColorMapObject* map = GifMakeMapObject(COLOURS, colours);
  const bool ok = map && EGifPutScreenDesc(gif_, FRAME_WIDTH, FRAME_HEIGHT, COLOUR_BITS, 0, map) ==
                             GIF_OK;
  GifFreeMapObject(map);
  if (!ok || !put_loop_extension(gif_))
    return fail(why);
  // Whole from its first frame: giflib reads no GIF without one.
  if (!file.sealed.empty())
    seal_ = file_seal_watch(fd_, file.sealed.c_str(), &GIF_TRAILER, 1,
                            file.put_at.empty() ? nullptr : file.put_at.c_str());
  if (!write_out())
    return fail(why);
  return true;
}

bool GifWriter::add(const uint8_t* picture, int delay_cs, std::string& why) {
  if (!gif_) {
    why = name_ + ": not open";
    return false;
  }
  const GifRect rect = gif_frame_rect(previous_.data(), picture, frames_ == 0);
  if (!put_delay(gif_, delay_cs) ||
      EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, nullptr) != GIF_OK)
    return fail(why);
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    // giflib takes the row as writable but only reads it.
    GifPixelType* row = const_cast<GifPixelType*>(picture + y * FRAME_WIDTH + rect.left);
    if (EGifPutLine(gif_, row, rect.width) != GIF_OK)
      return fail(why);
  }
  if (!frame_done(why))
    return false;
  std::memcpy(previous_.data(), picture, FRAME_PICTURE_BYTES);
  ++frames_;
  return true;
}

// The file as it is, with no seal: a file that could not be written is
// left as the failure left it.
void GifWriter::release() {
  file_seal_forget(seal_);
  seal_ = -1;
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

bool GifWriter::fail(std::string& why) {
  why = name_ + ": " + (write_error_ != 0 ? std::strerror(write_error_) : GifErrorString(gif_->Error));
  if (seal_ >= 0 && frames_ > 0)
    why += " (cut back to its last whole frame)";
  int error = 0;
  EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  file_seal_now(seal_);
  seal_ = -1;
  release();
  return false;
}

bool GifWriter::close(std::string& why) {
  if (!gif_)
    return true;
  int error = 0;
  // A write fails only once: the writer is closed then.
  bool ok = EGifCloseFile(gif_, &error) == GIF_OK && write_out();
  gif_ = nullptr;
  if (ok && syncs_ && fsync(fd_) != 0) {
    write_error_ = errno;
    ok = false;
  }
  if (!ok) {
    why = name_ + ": " + (write_error_ != 0 ? std::strerror(write_error_) : GifErrorString(error));
    file_seal_now(seal_);
    seal_ = -1;
  }
  release();
  return ok;
}
