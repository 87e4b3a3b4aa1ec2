/*
 * Records presented pictures by holding each one back until the time it was shown is known.
 * presented() sends a graphics picture to picture() and answers any other screen with pause(); the
 * pending picture goes to the encoder when a different one replaces it or when stop() ends the
 * recording. toggle() chooses between start() and stop() by whether the encoder has a file open.
 */
#include "capture/gif_recorder.h"

#include "platform/console.h"
#include "platform/display/palette.h"
#include "platform/frame.h"
#include "platform/front/new_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

NumberedNames recording_names("tessora-rec-%04d.gif");

} // namespace

GifRecorder::GifRecorder() : writer_(gif_frames_new()) {}

int64_t GifRecorder::clock_cs(int64_t now_ms) const {
  // With 1200 ms banked and a resume at 5000, a call at 5300 gives 1500 ms, or 150; while paused
  // it stays at 120.
  const int64_t ms = paused_ ? clock_ms_at_resume_ : clock_ms_at_resume_ + (now_ms - resumed_at_ms_);
  return ms / 10;
}

bool GifRecorder::start(const uint32_t* palette, int64_t now_ms, std::string& name,
                        std::string& why) {
  const int fd = recording_names.create(name, why);
  if (fd < 0)
    return false;
  if (!writer_->open({fd, name, name, {}}, palette, why)) {
    unlink(name.c_str());
    return false;
  }
  pending_.resize(FRAME_PICTURE_BYTES); // made for the first recording
  name_ = name;
  has_pending_ = false;
  paused_ = true; // until the graphics screen is presented
  clock_ms_at_resume_ = 0;
  resumed_at_ms_ = now_ms;
  return true;
}

bool GifRecorder::write_pending(int64_t now_cs, std::string& why) {
  has_pending_ = false;
  const int64_t delay = std::max<int64_t>(GIF_MIN_DELAY_CS, now_cs - pending_cs_);
  return writer_->add(pending_.data(), static_cast<int>(std::min<int64_t>(delay, 65535)), why);
}

bool GifRecorder::picture(const uint8_t* picture, int64_t now_ms, std::string& why) {
  if (!recording())
    return true;
  // Resumes before the clock is read, so the time spent paused is not counted.
  if (paused_) {
    paused_ = false;
    resumed_at_ms_ = now_ms;
  }
  const int64_t now_cs = clock_cs(now_ms);
  if (has_pending_ && std::memcmp(pending_.data(), picture, FRAME_PICTURE_BYTES) == 0)
    return true; // the same picture, shown longer
  if (has_pending_ && now_cs - pending_cs_ < GIF_MIN_DELAY_CS) {
    // pending_cs_ is left alone, so the newcomer inherits the start time. A picture at 100
    // replaced at 101 and followed by another at 104 is written once, with the second image and a
    // delay of 4.
    std::memcpy(pending_.data(), picture, FRAME_PICTURE_BYTES);
    return true;
  }
  if (has_pending_ && !write_pending(now_cs, why))
    return false;
  std::memcpy(pending_.data(), picture, FRAME_PICTURE_BYTES);
  has_pending_ = true;
  pending_cs_ = now_cs;
  return true;
}

void GifRecorder::pause(int64_t now_ms) {
  // Repeated text screens must not bank the same span twice.
  if (!paused_) {
    clock_ms_at_resume_ += now_ms - resumed_at_ms_;
    paused_ = true;
  }
}

bool GifRecorder::stop(int64_t now_ms, std::string& why) {
  if (!recording())
    return true;
  // The last picture is shown up to now. Its result is kept apart because an encoder that failed
  // has already closed the file, and its close() may then succeed.
  const bool written = !has_pending_ || write_pending(clock_cs(now_ms), why);
  const int frames = writer_->frames();
  const bool closed = writer_->close(why) && written;
  if (frames == 0) {
    unlink(name_.c_str());
    why = "nothing recorded: the graphics screen was not shown";
    return false;
  }
  return closed;
}

std::string GifRecorder::toggle(int64_t now_ms) {
  std::string why;
  if (recording())
    return stop(now_ms, why) ? name_ + " saved" : "recording not saved: " + why;
  std::string name;
  if (!start(vga_default_palette(), now_ms, name, why))
    return "cannot record: " + why;
  // The picture shown now is the first, even if nothing changes for a while.
  return presented(now_ms);
}

std::string GifRecorder::presented(int64_t now_ms) {
  if (!recording())
    return "";
  if (console_mode() != VIDEO_MODE_GRAPHICS) {
    pause(now_ms);
    return "";
  }
  std::string why;
  return picture(frame_bytes(), now_ms, why) ? "" : "recording stopped: " + why;
}

std::string GifRecorder::notice(const std::string& message) const {
  std::string line = recording() ? "recording " + name_ + " (F9 stops)" : "";
  if (!message.empty())
    line += (line.empty() ? "" : "; ") + message;
  return line;
}
