#include "capture/capture_tools.h"

#include "capture/grid_snapshot.h"
#include "capture/population_csv.h"
#include "capture/population_plot.h"
#include "engine/chromosome.h"
#include "platform/front/clock.h"
#include "platform/console.h"
#include "platform/display/palette.h"
#include "platform/frame.h"
#include "platform/front/new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Removes an output that could not be made, when it is a file of its own
// (never a device such as /dev/null that was written to instead).
void remove_output(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    unlink(path.c_str());
}

NumberedNames plot_names("tessora-plot-%04d.png");

bool graphics_shown() { return console_mode() == VIDEO_MODE_GRAPHICS; }

} // namespace

CaptureTools::CaptureTools()
    : history_(std::make_unique<PopulationHistory>()), recorder_(std::make_unique<GifRecorder>()) {}

CaptureTools::~CaptureTools() {
  if (stats_)
    std::fclose(stats_);
}

bool CaptureTools::begin(const CaptureOptions& options, std::string& why) {
  options_ = options;
  if (!options_.stats.empty()) {
    stats_ = std::fopen(options_.stats.c_str(), "w");
    if (!stats_ || !population_csv_header(stats_)) {
      why = "cannot write " + options_.stats + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!options_.gif.empty()) {
    const int fd = ::open(options_.gif.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      why = "cannot write " + options_.gif + ": " + std::strerror(errno);
      return false;
    }
    scripted_gif_ = std::make_unique<GifWriter>();
    if (!scripted_gif_->open(fd, options_.gif, vga_default_palette(), why))
      return false;
  }
  if (!options_.plot.empty()) {
    // Made now so that a path that cannot be written is found at once.
    std::FILE* file = std::fopen(options_.plot.c_str(), "w");
    if (!file) {
      why = "cannot write " + options_.plot + ": " + std::strerror(errno);
      return false;
    }
    std::fclose(file);
  }
  return true;
}

void CaptureTools::observe() {
  const int32_t counter = front_end_program_generation();
  if (counter == counter_seen_)
    return;
  const int32_t before = counter_seen_;
  counter_seen_ = counter;
  if (counter == 0)
    return; // a new starting pattern is being set up
  // The first generation of a pattern, or a jump the history cannot
  // follow, starts it afresh.
  const bool next = counter == before + 1 && before >= 1 && !history_->empty();
  record_generation(next ? history_->step() : history_->start(counter - 1));
}

void CaptureTools::record_generation(const PopulationRow& row) {
  if (stats_ && !stats_failed_ && !population_csv_row(stats_, row))
    stats_failed_ = true;
  if (scripted_gif_ && scripted_gif_->is_open() && graphics_shown() &&
      row.generation % options_.gif_every == 0)
    scripted_gif_->add(frame_bytes(), options_.gif_delay_cs, scripted_gif_error_);
}

void CaptureTools::presented(int64_t now_ms) {
  if (!recorder_->recording())
    return;
  if (!graphics_shown()) {
    recorder_->pause(now_ms);
    return;
  }
  std::string why;
  if (!recorder_->picture(frame_bytes(), now_ms, why))
    say("recording stopped: " + why);
}

void CaptureTools::key(Hotkey key, int64_t now_ms) {
  switch (key) {
  case Hotkey::RECORD:
    toggle_recording(now_ms);
    break;
  case Hotkey::SNAPSHOT:
    snapshot();
    break;
  case Hotkey::PLOT:
    plot();
    break;
  default:
    break;
  }
}

void CaptureTools::toggle_recording(int64_t now_ms) {
  std::string why;
  if (recorder_->recording()) {
    say(recorder_->stop(now_ms, why) ? recording_name_ + " saved"
                                     : "recording not saved: " + why);
    return;
  }
  if (!recorder_->start(vga_default_palette(), now_ms, recording_name_, why)) {
    say("cannot record: " + why);
    return;
  }
  say("");
  // The picture shown now is the first, even if nothing changes for a while.
  presented(now_ms);
}

void CaptureTools::snapshot() {
  const int32_t generation = std::max(0, counter_seen_ - 1);
  const std::string text =
      snapshot_life_text(snapshot_description(generation, PROGRAM_CHROMOSOME));
  std::string name, why;
  say(snapshot_save(text, name, why) ? "grid saved as " + name : "grid not saved: " + why);
}

void CaptureTools::plot() {
  std::string name, why;
  const int fd = plot_names.create(name, why);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (fd >= 0 && !file) {
    why = name + ": " + std::strerror(errno);
    ::close(fd);
  }
  if (file && population_plot(*history_, file, PLOT_WIDTH, PLOT_HEIGHT, why)) {
    say("population plotted in " + name);
    return;
  }
  if (!name.empty())
    unlink(name.c_str());
  say("no plot: " + why);
}

void CaptureTools::say(const std::string& message) {
  message_ = message;
  notice_.clear();
  if (recorder_->recording())
    notice_ = "recording " + recording_name_ + " (F9 stops)";
  if (!message_.empty())
    notice_ += (notice_.empty() ? "" : "; ") + message_;
}

std::vector<std::string> CaptureTools::finish() {
  std::vector<std::string> failures;
  auto complain = [&](const std::string& what) { failures.push_back(what); };
  std::string why;
  if (recorder_->recording() && !recorder_->stop(platform_clock_ms(), why))
    complain("recording not saved: " + why);
  if (stats_) {
    const bool closed = std::fclose(stats_) == 0;
    stats_ = nullptr;
    if (stats_failed_ || !closed)
      complain("cannot write " + options_.stats + ": " + std::strerror(errno));
  }
  // A recording that could not be made leaves no file behind.
  if (scripted_gif_) {
    const int frames = scripted_gif_->frames();
    if (!scripted_gif_->close(why) || !scripted_gif_error_.empty()) {
      complain("cannot write " + options_.gif + ": " +
               (scripted_gif_error_.empty() ? why : scripted_gif_error_));
      remove_output(options_.gif);
    } else if (frames == 0) {
      complain(options_.gif + ": no generation was shown on the graphics screen to record");
      remove_output(options_.gif);
    }
  }
  if (!options_.plot.empty()) {
    std::FILE* file = std::fopen(options_.plot.c_str(), "wb");
    if (!file) {
      complain("cannot write " + options_.plot + ": " + std::strerror(errno));
    } else if (!population_plot(*history_, file, PLOT_WIDTH, PLOT_HEIGHT, why)) {
      complain("cannot plot " + options_.plot + ": " + why);
      remove_output(options_.plot);
    }
  }
  return failures;
}
