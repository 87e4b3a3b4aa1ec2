// The page's encoder of GIF recordings: the frames' rectangles are taken
// here, as the window's are, and the page's script (the bundled GIF
// encoder) compresses them, then writes the file into the working
// directory, stores it and offers it for download when the recording ends.
#include "capture/gif_frames.h"

#include "platform/frame.h"
#include "platform/web/web_page.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int MAX_DELAY_CS = 65535;

class PageGif final : public GifFrames {
public:
  ~PageGif() override {
    if (open_)
      web_gif_end(nullptr);
  }

  bool open(const GifFile& file, const uint32_t* palette, std::string&) override {
    // The page writes the file whole when the recording ends, under the
    // name taken now; a page closed meanwhile leaves nothing behind.
    ::close(file.fd);
    unlink(file.name.c_str());
    name_ = file.name;
    previous_.resize(FRAME_PICTURE_BYTES);
    frames_ = 0;
    open_ = true;
    web_gif_begin(palette);
    return true;
  }
  bool is_open() const override { return open_; }

  bool add(const uint8_t* picture, int delay_cs, std::string& why) override {
    if (!open_) {
      why = name_ + ": not open";
      return false;
    }
    const GifRect rect = gif_frame_rect(previous_.data(), picture, frames_ == 0);
    web_gif_frame(picture, rect.left, rect.top, rect.width, rect.height,
                  std::clamp(delay_cs, 0, MAX_DELAY_CS));
    std::memcpy(previous_.data(), picture, FRAME_PICTURE_BYTES);
    ++frames_;
    return true;
  }

  // A recording without a frame leaves no file to write or offer.
  bool close(std::string& why) override {
    if (!open_)
      return true;
    open_ = false;
    if (web_gif_end(frames_ > 0 ? name_.c_str() : nullptr))
      return true;
    why = name_ + ": the page could not write it";
    return false;
  }
  int frames() const override { return frames_; }

private:
  bool open_ = false;
  std::string name_;
  std::vector<uint8_t> previous_; // the picture the file shows so far
  int frames_ = 0;
};

} // namespace

std::unique_ptr<GifFrames> gif_frames_new() { return std::make_unique<PageGif>(); }
