/*
 * Feeds each newly seen generation to the CSV and to the scripted GIF, and answers the user's
 * requests to record, snapshot and plot. begin() opens the outputs before the run, observe() hands
 * a new history row to record_generation(), and finish() closes the files, has them put in place
 * and draws the final plot. A write error during the run does not interrupt it: it is kept in a
 * member until finish() reports it. Messages for the user go through say(), which rebuilds the
 * notice.
 */
#include "capture/capture_tools.h"

#include "capture/grid_snapshot.h"
#include "capture/population_csv.h"
#include "capture/population_plot.h"
#include "engine/chromosome.h"
#include "platform/front/clock.h"
#include "platform/console.h"
#include "platform/display/palette.h"
#include "platform/frame.h"
#include "platform/file_output.h"
#include "platform/front/file_seal.h"
#include "platform/front/new_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

NumberedNames plot_names(PLOT_FILE_NAMES);

bool graphics_shown() { return console_mode() == VIDEO_MODE_GRAPHICS; }

} // namespace

CaptureTools::CaptureTools()
    : history_(std::make_unique<PopulationHistory>()), recorder_(std::make_unique<GifRecorder>()) {}

CaptureTools::~CaptureTools() {
  // Matters when finish() was not reached; after it both members are already -1.
  file_seal_forget(stats_seal_);
  if (stats_fd_ >= 0)
    ::close(stats_fd_);
}

bool CaptureTools::begin(const CaptureOptions& options, std::string& why) {
  options_ = options;
  if (!options_.stats.empty()) {
    stats_ = std::make_unique<FileOutput>();
    if (!stats_->open(options_.stats, why) || !stats_->write(POPULATION_CSV_HEADER, std::strlen(POPULATION_CSV_HEADER), why))
      return false;
    stats_length_ = static_cast<int64_t>(std::strlen(POPULATION_CSV_HEADER));
    const std::string written = stats_->written();
    const std::string target = stats_->target();
    stats_fd_ = stats_->take_fd();
    // With no target the file is written in place: no seal is set and stats_seal_ stays -1.
    if (!target.empty()) {
      stats_seal_ = file_seal_watch(stats_fd_, written.c_str(), nullptr, 0, target.c_str());
      file_seal_whole(stats_seal_, stats_length_);
    }
  }
  if (!options_.gif.empty()) {
    gif_output_ = std::make_unique<FileOutput>();
    scripted_gif_ = std::make_unique<GifWriter>();
    if (!gif_output_->open(options_.gif, why) ||
        !scripted_gif_->open(gif_file_of(*gif_output_, options_.gif), vga_default_palette(), why))
      return false;
  }
  // Found out now, so that a path that cannot be written stops the run
  // before it starts.
  return options_.plot.empty() || file_output_check(options_.plot, why);
}

void CaptureTools::observe() {
  // A null row means there is no new generation to record.
  if (const PopulationRow* row = history_->follow(front_end_program_generation()))
    record_generation(*row);
}

void CaptureTools::record_generation(const PopulationRow& row) {
  // The first failed write ends the CSV, so no later line can follow a gap, and its errno is kept
  // for finish().
  if (stats_fd_ >= 0 && stats_error_ == 0) {
    char line[POPULATION_CSV_LINE_MAX];
    const int length = population_csv_line(row, line);
    if (file_output_put(stats_fd_, line, static_cast<std::size_t>(length), stats_error_)) {
      // The length moves on only after the line is written. With 100 bytes whole and a line of 30,
      // the seal's mark stays at 100 until all 30 are out, then becomes 130.
      stats_length_ += length;
      file_seal_whole(stats_seal_, stats_length_);
    }
  }
  // add() closes the writer when it fails, so is_open() also stops further frames and keeps the
  // first error text. The interval must not be 0; with 5, generation 10 is added and 12 is not.
  if (scripted_gif_ && scripted_gif_->is_open() && graphics_shown() &&
      row.generation % options_.gif_every == 0)
    scripted_gif_->add(frame_bytes(), options_.gif_delay_cs, scripted_gif_error_);
}

void CaptureTools::presented(int64_t now_ms) {
  const std::string stopped = recorder_->presented(now_ms);
  // Said only when the recording broke off, so an ordinary frame leaves the last message standing.
  if (!stopped.empty())
    say(stopped);
}

void CaptureTools::record(int64_t now_ms) {
  // An empty result still has to be said: it clears the old message and shows the recording's
  // name.
  say(recorder_->toggle(now_ms));
}

void CaptureTools::snapshot() {
  const std::string text =
      snapshot_life_text(snapshot_description(history_->generation_seen(), PROGRAM_CHROMOSOME));
  std::string name, why;
  say(snapshot_save(text, name, why) ? "grid saved as " + name : "grid not saved: " + why);
}

void CaptureTools::plot() {
  std::string png, name, why;
  if (population_plot(*history_, PLOT_WIDTH, PLOT_HEIGHT, png, why) && plot_names.save(png, name, why))
    say("population plotted in " + name);
  else
    say("no plot: " + why);
}

void CaptureTools::say(const std::string& message) { notice_ = recorder_->notice(message); }

std::vector<std::string> CaptureTools::finish() {
  std::vector<std::string> failures;
  // Failures are collected, so one bad output does not keep the others from being finished.
  auto complain = [&](const std::string& what) { failures.push_back(what); };
  std::string why;
  if (recorder_->recording() && !recorder_->stop(platform_clock_ms(), why))
    complain("recording not saved: " + why);
  if (stats_) {
    // A CSV that could not be written whole leaves nothing (the output
    // removes its temporary).
    const HeldSignals held;
    // In place there may be a pipe, on which fsync fails, and that would turn a good run into a
    // reported error.
    const bool in_place = stats_->target().empty();
    if (stats_error_ == 0 && !in_place && fsync(stats_fd_) != 0)
      stats_error_ = errno;
    // Forgotten before the close, since the descriptor's number can be reused once it is closed.
    file_seal_forget(stats_seal_);
    stats_seal_ = -1;
    // Closing can report a late write error, but an earlier one takes precedence.
    if (::close(stats_fd_) != 0 && stats_error_ == 0)
      stats_error_ = errno;
    stats_fd_ = -1;
    if (stats_error_ != 0)
      complain("cannot write " + options_.stats + ": " + std::strerror(stats_error_));
    else if (!stats_->finish(why))
      complain(why);
    stats_.reset();
  }
  // A recording that failed is cut back to its last whole frame; one that
  // could not be made at all leaves no file behind.
  if (scripted_gif_) {
    const HeldSignals held;
    const int frames = scripted_gif_->frames();
    // close() returns true for a writer that had already closed itself on a failed add(), so the
    // saved error is checked as well.
    if (!scripted_gif_->close(why) || !scripted_gif_error_.empty())
      complain("cannot write " + (scripted_gif_error_.empty() ? why : scripted_gif_error_));
    else if (frames == 0)
      complain(options_.gif + ": no generation was shown on the graphics screen to record");
    else if (!gif_output_->finish(why))
      complain(why);
    gif_output_.reset();
  }
  if (!options_.plot.empty()) {
    std::string png;
    if (!population_plot(*history_, PLOT_WIDTH, PLOT_HEIGHT, png, why))
      complain("cannot plot " + options_.plot + ": " + why);
    else if (!file_output_whole(options_.plot, png, why))
      complain(why);
  }
  return failures;
}
