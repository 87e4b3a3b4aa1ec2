/*
 * Connects the front end's calls to the page: observe() feeds the generation counter to the
 * starting pattern and the history, which snapshot() and plot() later read. Recording goes through
 * the recorder, driven by presented() with the current time. Outcomes pass through say(), which
 * keeps the recorder's wording of the message as the notice.
 */
#include "tools/web_tools.h"

#include "capture/grid_snapshot.h"
#include "capture/population_plot.h"
#include "platform/front/new_files.h"
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstddef>

namespace {

NumberedNames plot_names(PLOT_FILE_NAMES);

// The page reads the rows as they lie in memory.
static_assert(sizeof(PopulationRow) == 12 && offsetof(PopulationRow, cells) == 4 &&
              offsetof(PopulationRow, births) == 6 && offsetof(PopulationRow, deaths) == 8);

} // namespace

WebTools::WebTools() : history_(std::make_unique<PopulationHistory>()) {}

void WebTools::observe() {
  // Read once, so both followers see the same generation.
  const int32_t counter = front_end_program_generation();
  starting_.observe(counter);
  history_->follow(counter);
}

void WebTools::presented(int64_t now_ms) {
  // An empty string means there is nothing to report, so the notice on show stays.
  const std::string stopped = recorder_.presented(now_ms);
  if (!stopped.empty())
    say(stopped);
}

void WebTools::record(int64_t now_ms) {
  say(recorder_.toggle(now_ms));
}

void WebTools::snapshot() {
  const std::string text =
      snapshot_life_text(snapshot_description(history_->generation_seen(), PROGRAM_CHROMOSOME));
  std::string name, why;
  if (!snapshot_save(text, name, why)) {
    say("grid not saved: " + why);
    return;
  }
  say("grid saved as " + name);
  web_tool_file(name.c_str());
}

// The name is taken here, where the other tools take theirs; the page
// draws the picture into it.
void WebTools::plot() {
  const auto& rows = history_->rows();
  if (rows.empty()) {
    say("no plot: no generation has been computed yet");
    return;
  }
  std::string name, why;
  // Creating the file reserves its name; the descriptor is closed at once because the page is
  // handed only the name.
  const int fd = plot_names.create(name, why);
  if (fd < 0) {
    say("no plot: " + why);
    return;
  }
  ::close(fd);
  say("population plotted in " + name);
  web_plot(rows.data(), static_cast<int>(rows.size()), PLOT_WIDTH, PLOT_HEIGHT, name.c_str());
}

void WebTools::finish() {
  std::string why;
  // The front end has ended by now, so the reason for a failure is dropped instead of becoming a
  // notice.
  recorder_.stop(static_cast<int64_t>(emscripten_get_now()), why);
}

void WebTools::say(const std::string& message) { notice_ = recorder_.notice(message); }
