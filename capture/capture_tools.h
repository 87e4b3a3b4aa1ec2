// The front-end tools of the executables: the population history of every
// run, and on request a GIF recording, grid snapshots and plots. The
// scripted runner asks for them by option; the window and the terminal by
// their keys (F9 records, F8 snapshots the grid, F4 plots the history).
//
// The program itself is not told: the tools watch it through the platform.
// After every generation the run loop polls the keyboard, the run screen's
// counter has moved on by one, and the grid shows the generation that the
// counter names less one.
#pragma once

#include "capture/gif_recorder.h"
#include "capture/gif_writer.h"
#include "capture/population_history.h"
#include "platform/front/front_end.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileOutput;

// What a scripted run records; an empty path asks for nothing.
struct CaptureOptions {
  std::string gif;      // every gif_every-th generation on the graphics screen
  int gif_every = 1;
  int gif_delay_cs = 4;
  std::string stats;    // the history as CSV, a line per generation
  std::string plot;     // the history's plot as a PNG at the end
};

class CaptureTools final : public FrontEndTools {
public:
  CaptureTools();
  ~CaptureTools() override;

  // Opens the files asked for (a path that cannot be written stops the run
  // before it starts); false with the reason in why.
  bool begin(const CaptureOptions& options, std::string& why);
  // After the run: finishes what is open. Returns a line for each thing
  // that could not be written (none when all went well).
  std::vector<std::string> finish();

  void observe() override;
  void presented(int64_t now_ms) override;
  void record(int64_t now_ms) override;
  void snapshot() override;
  void plot() override;
  void tell(const std::string& what) override { say(what); }
  const std::string& notice() const override { return notice_; }

  const PopulationHistory& history() const { return *history_; }

private:
  void record_generation(const PopulationRow& row);
  void say(const std::string& message);

  std::unique_ptr<PopulationHistory> history_;

  CaptureOptions options_;
  // The CSV is whole after each line: a signal cuts it back to the last.
  std::unique_ptr<FileOutput> stats_;
  int stats_fd_ = -1;
  int stats_seal_ = -1;
  int64_t stats_length_ = 0;
  int stats_error_ = 0; // errno of a failed write
  std::unique_ptr<FileOutput> gif_output_;
  std::unique_ptr<GifWriter> scripted_gif_;
  std::string scripted_gif_error_;

  std::unique_ptr<GifRecorder> recorder_;
  std::string notice_;
};
