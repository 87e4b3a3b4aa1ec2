// A recording of the pictures an interactive front end presents, each shown
// for the real time until the next one, as tessora-rec-NNNN.gif in the
// working directory. Only the graphics screen is recorded: while a text
// screen is shown the recording pauses, and that time is left out.
#pragma once

#include "capture/gif_frames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Viewers show a frame of less than 2 hundredths of a second far longer, so
// a picture replaced sooner than that is not kept: the one that replaced it
// takes its place (and its time).
constexpr int GIF_MIN_DELAY_CS = 2;

class GifRecorder {
public:
  GifRecorder();

  // Opens a new file under the first free name; false with the reason.
  bool start(const uint32_t* palette, int64_t now_ms, std::string& name, std::string& why);
  bool recording() const { return writer_->is_open(); }
  // The graphics screen was presented showing `picture` (FRAME_PICTURE_BYTES
  // colour indices). False with the reason when the file could not be
  // written; the recording has then ended.
  bool picture(const uint8_t* picture, int64_t now_ms, std::string& why);
  // A text screen was presented.
  void pause(int64_t now_ms);
  // Ends the file; false with the reason. A recording that never saw the
  // graphics screen leaves no file.
  bool stop(int64_t now_ms, std::string& why);

  // The recording key (F9) of a front end: stops the recording under way,
  // or starts one in the screen's default colours with the picture
  // presented now as its first. What it did, for the notice; empty when a
  // recording started.
  std::string toggle(int64_t now_ms);
  // A front end presented the display; empty, or why the recording stopped.
  std::string presented(int64_t now_ms);
  // The front end's notice: the recording under way, then `message`.
  std::string notice(const std::string& message) const;

private:
  int64_t clock_cs(int64_t now_ms) const;
  bool write_pending(int64_t now_cs, std::string& why);

  std::unique_ptr<GifFrames> writer_;
  std::string name_;
  std::vector<uint8_t> pending_; // shown, its time not yet known
  bool has_pending_ = false;
  int64_t pending_cs_ = 0;
  // The recording's own clock, which stands still while paused.
  bool paused_ = false;
  int64_t clock_ms_at_resume_ = 0;
  int64_t resumed_at_ms_ = 0;
};
