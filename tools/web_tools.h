// The page's front-end tools: the population history of every run, F9's
// recording of the graphics screen as a GIF (encoded by the page), F8's
// snapshot of the grid and F4's plot of the history (drawn by the page, as
// PLplot does not exist for it), each file kept in the working directory
// and offered for download; and the starting pattern, for share links.
#pragma once

#include "capture/gif_recorder.h"
#include "capture/population_history.h"
#include "platform/front/front_end.h"
#include "tools/web_share.h"

#include <memory>
#include <string>

class WebTools final : public FrontEndTools {
public:
  WebTools();

  void observe() override;
  void presented(int64_t now_ms) override;
  void record(int64_t now_ms) override;
  void snapshot() override;
  void plot() override;
  void tell(const std::string& what) override { say(what); }
  const std::string& notice() const override { return notice_; }

  const StartingPattern& starting_pattern() const { return starting_; }
  // The program has ended: a recording still on is kept.
  void finish();

private:
  void say(const std::string& message);

  StartingPattern starting_;
  std::unique_ptr<PopulationHistory> history_;
  GifRecorder recorder_;
  std::string notice_;
};
