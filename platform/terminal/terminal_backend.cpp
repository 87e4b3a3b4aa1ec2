#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/front/backend.h"
#include "platform/front/clock.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/front/front_end.h"
#include "platform/front/front_title.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/front/pace.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/term_compose.h"
#include "platform/terminal/term_mouse.h"
#include "platform/terminal/term_render.h"
#include "platform/terminal/term_session.h"

namespace {

// An idle program only waits for a key, so an idle poll sleeps until input
// (or a signal: resize, resume) comes; this bound only keeps a lost wake-up
// short.
constexpr int IDLE_WAIT_MS = 500;
// A lone ESC is Esc once no byte has followed it for this long; terminals
// send a key's whole sequence at once, far faster.
constexpr int ESC_WAIT_MS = 50;
// About 30 pictures a second, whatever the program draws.
constexpr int FRAME_INTERVAL_MS = 33;
// How often a busy program (a running automaton polls once a generation)
// has its input read: often enough for keys, rare enough to cost nothing.
constexpr int INPUT_INTERVAL_MS = 2;

class TerminalBackend final : public Backend {
public:
  explicit TerminalBackend(int speed)
      : depth_(term_colour_depth_from_env(std::getenv("COLORTERM"))),
        glyphs_(term_glyphs_from_env(std::getenv("TERM"), std::getenv("LC_ALL"),
                                     std::getenv("LC_CTYPE"), std::getenv("LANG"))),
        pacer_(speed) {
    term_session_size(rows_, cols_);
    out_.reserve(256 * 1024);
    compose_pace_fact();
  }

  // A computing program is held to its pace here; a key (or a change of
  // pace) during the wait ends it.
  void poll(bool /*queue_empty*/) override {
    for (;;) {
      const PaceDecision pace =
          pacer_.decide(keyboard_drew_since_last_poll(), keyboard_queued() > 0);
      switch (pace.kind) {
      case PaceDecision::RETURN: {
        const int64_t now = platform_clock_ms();
        if (now >= next_input_ms_)
          service(0, now);
        return;
      }
      case PaceDecision::SLEEP_UNTIL_INPUT:
        service(IDLE_WAIT_MS, platform_clock_ms());
        return;
      case PaceDecision::WAIT:
        service((pace.wait_us + 999) / 1000, platform_clock_ms());
        break;
      }
    }
  }

  void wait_for_key() override { service(IDLE_WAIT_MS, platform_clock_ms()); }

  // The terminal comes back at the end of the program, or at the latest
  // when the backend goes; a second end does nothing.
  ~TerminalBackend() override { term_session_end(); }
  void finish(int) override { term_session_end(); }

private:
  void service(int64_t wait_limit, int64_t now);
  void take_redraw();
  void read_input(int64_t now);
  void deliver_keys();
  void compose_pace_fact();
  void write_title(std::string_view tools_notice);
  bool picture_changed() const {
    const FrontEndTools* tools = platform_front_end();
    return invalid_ || title_stale_ || display_version() != drawn_version_ ||
           (tools && tools->notice() != drawn_notice_);
  }
  void present(int64_t now);
  void compose();

  TermKeyParser parser_;
  // Where the PC's screen was last composed, for the pointer.
  TermPointerArea pointer_area_;
  MouseClicks clicks_;
  uint8_t bytes_[256];
  int byte_pos_ = 0;
  int byte_count_ = 0;
  int64_t last_byte_ms_ = 0;
  int64_t next_input_ms_ = 0;

  TermColourDepth depth_;
  TermGlyphs glyphs_;
  // The front end's facts for the notice line; the picture's own (reduced,
  // fallen back) are added by the composer.
  TermNotice facts_;
  int rows_ = 25;
  int cols_ = 80;
  TermScreen shown_; // what the terminal shows; empty: not known
  TermScreen next_;
  TermTextScreen text_{};
  TermGraphicsScreen graphics_{};
  std::string out_;
  bool invalid_ = true;
  uint32_t drawn_version_ = 0;
  std::string drawn_notice_;
  int64_t next_frame_ms_ = 0;

  Pacer pacer_;
  char pace_fact_[PACE_TEXT_SIZE + 48] = {}; // the pace on the notice line
  std::string shown_title_;                  // the terminal's title, as last set
  bool title_stale_ = true;                  // the title must be set again
};

// wait_limit: how long the program may wait for input (0: not at all).
void TerminalBackend::service(int64_t wait_limit, int64_t now) {
  next_input_ms_ = now + INPUT_INTERVAL_MS;
  take_redraw();
  bool input_ready = true;
  if (wait_limit > 0 && keyboard_queued() == 0 && !parser_.holding() &&
      byte_pos_ == byte_count_) {
    // Waiting for the user or the pace: show the picture, then sleep until
    // a byte comes (or a signal), or the lone-Esc wait or the next picture
    // is due.
    present(now);
    int64_t wait = wait_limit;
    if (parser_.awaiting_more())
      wait = std::min(wait, std::max<int64_t>(0, last_byte_ms_ + ESC_WAIT_MS - now));
    if (picture_changed())
      wait = std::min(wait, std::max<int64_t>(0, next_frame_ms_ - now));
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&input, 1, static_cast<int>(wait));
    if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      // The terminal is gone (a hang-up without its signal): end as a
      // hang-up does rather than poll a dead line forever.
      raise(SIGHUP);
    }
    input_ready = ready > 0 || parser_.awaiting_more();
    now = platform_clock_ms();
    take_redraw();
  }
  if (input_ready)
    read_input(now);
  present(now);
}

void TerminalBackend::take_redraw() {
  if (term_session_take_redraw()) {
    term_session_size(rows_, cols_);
    invalid_ = true;
    title_stale_ = true; // a stop gave the terminal its own title back
  }
}

void TerminalBackend::deliver_keys() {
  if (parser_.mouse_pending()) {
    const int64_t now = platform_clock_ms();
    if (const auto event = term_mouse_event(parser_.take_mouse(), pointer_area_, clicks_, now))
      mouse_push(*event);
  }
  while (parser_.pending() && !keyboard_full()) {
    const Keystroke key = parser_.take();
    // A terminal sends a held key's repeats as presses.
    const HotkeyPress press = hotkey_press(key, false, TERMINAL_HOTKEYS, pacer_.choice(), platform_clock_ms());
    if (press.hotkey == Hotkey::NONE)
      keyboard_push(key);
    else if (HOTKEYS_PACE & hotkey_bit(press.hotkey))
      compose_pace_fact();
  }
}

void TerminalBackend::compose_pace_fact() {
  char speed[PACE_TEXT_SIZE];
  pace_text(pacer_.speed(), speed);
  std::snprintf(pace_fact_, sizeof pace_fact_, "%s (F5 slower, F6 faster, F7 unlimited)", speed);
  title_stale_ = true;
}

// The terminal's title (OSC 2), into the output, when it changed.
void TerminalBackend::write_title(std::string_view tools_notice) {
  char title[FRONT_TITLE_SIZE];
  front_title({pacer_.speed(), tools_notice}, title);
  if (!title_stale_ && shown_title_ == title)
    return;
  title_stale_ = false;
  shown_title_ = title;
  out_.append("\x1b]2;").append(shown_title_).append("\x07");
}

// Bytes go through the parser only while the keyboard queue has room; the
// rest wait in the buffer (or the terminal), so typing ahead loses nothing.
void TerminalBackend::read_input(int64_t now) {
  deliver_keys();
  while (!parser_.holding() && !keyboard_full()) {
    if (byte_pos_ == byte_count_) {
      ssize_t n = read(STDIN_FILENO, bytes_, sizeof bytes_);
      if (n <= 0)
        break;
      byte_pos_ = 0;
      byte_count_ = static_cast<int>(n);
      last_byte_ms_ = now;
    }
    while (byte_pos_ < byte_count_ && !parser_.holding())
      parser_.feed(bytes_[byte_pos_++]);
    deliver_keys();
  }
  if (parser_.awaiting_more() && !parser_.holding() && byte_pos_ == byte_count_ &&
      now - last_byte_ms_ >= ESC_WAIT_MS) {
    parser_.timeout();
    deliver_keys();
  }
}

void TerminalBackend::compose() {
  if (next_.rows != rows_ || next_.cols != cols_)
    next_.reset(rows_, cols_);
  if (console_mode() == VIDEO_MODE_GRAPHICS) {
    term_graphics_screen_capture(graphics_);
    const TermPicture picture = term_compose_graphics(graphics_, glyphs_, facts_, next_);
    pointer_area_ = {picture.top, picture.left, picture.rows, picture.cols};
    return;
  }
  term_text_screen_capture(text_);
  const TermTextOrigin origin = term_compose_text(text_, glyphs_, facts_, next_);
  pointer_area_ = {origin.top, origin.left, CONSOLE_LINES, CONSOLE_TEXT_COLUMNS};
}


void TerminalBackend::present(int64_t now) {
  if (!picture_changed() || now < next_frame_ms_)
    return;
  next_frame_ms_ = now + FRAME_INTERVAL_MS;
  drawn_version_ = display_version();
  // The front-end tools' notice is the first fact of the notice line, the
  // pace the next; a change of either is a change of the picture.
  facts_.clear();
  if (const FrontEndTools* tools = platform_front_end()) {
    drawn_notice_ = tools->notice();
    facts_.add(drawn_notice_);
  }
  facts_.add(pace_fact_);
  if (invalid_)
    shown_.reset(0, 0);
  invalid_ = false;
  compose();
  // Terminals that know synchronized output show the picture whole; the
  // others ignore the request.
  out_.assign("\x1b[?2026h");
  size_t start = out_.size();
  write_title(drawn_notice_);
  term_render_diff(shown_, next_, term_colour_map(), depth_, out_);
  if (out_.size() > start) {
    out_ += "\x1b[?2026l";
    term_session_write(out_.data(), out_.size());
  }
  std::swap(shown_, next_);
  if (FrontEndTools* tools = platform_front_end())
    tools->presented(now);
}

} // namespace

std::unique_ptr<Backend> terminal_backend_open(int speed, std::string& why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "standard input and output must be a terminal";
    return nullptr;
  }
  // A terminal that says it cannot move the cursor would show the escape
  // sequences as text.
  if (const char* term = std::getenv("TERM"); term && std::string_view(term) == "dumb") {
    why = "the terminal (TERM=dumb) cannot show the program";
    return nullptr;
  }
  if (!term_session_begin(STDIN_FILENO, STDOUT_FILENO)) {
    why = "the terminal's modes cannot be set";
    return nullptr;
  }
  try {
    return std::make_unique<TerminalBackend>(speed);
  } catch (...) {
    term_session_end();
    throw;
  }
}
