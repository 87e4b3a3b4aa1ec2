#include "platform/window/window_backend.h"

#include "platform/front/clock.h"
#include "platform/console.h"
#include "platform/display/render.h"
#include "platform/dos.h"
#include "platform/frame.h"
#include "platform/front/front_end.h"
#include "platform/front/front_title.h"
#include "platform/keyboard.h"
#include "platform/front/pace.h"
#include "platform/window/window_changes.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_mouse.h"
#include "platform/window/window_screenshot.h"
#include "platform/window/window_video.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr uint64_t FRAME_MS = 16;      // about 60 pictures a second at most
constexpr uint64_t PUMP_MS = 10;       // a running automaton reads events this often
constexpr uint64_t BLINK_MS = 266;     // each phase of the blinking cursor, as on the PC
// An idle program waits for input, so an idle poll sleeps until an event
// comes or the picture must change (a blink of the cursor, a deferred
// picture); this bound only keeps a lost wake-up short.
constexpr uint64_t IDLE_WAIT_MS = 500;
// While the automaton runs, presenting takes at most 1/PRESENT_SHARE of the
// time, however slow the renderer is.
constexpr uint64_t PRESENT_SHARE = 40;

uint64_t coarse_ms() { return static_cast<uint64_t>(platform_clock_ms()); }

class WindowBackend final : public Backend {
public:
  explicit WindowBackend(int speed) : pixels_(SCREEN_WIDTH * SCREEN_HEIGHT), pacer_(speed) {
    show_title();
  }
  ~WindowBackend() override { close(); }

  // A computing program is held to its pace here; a key (or a change of
  // pace) during the wait ends it.
  void poll(bool /*queue_empty*/) override {
    for (;;) {
      const PaceDecision pace =
          pacer_.decide(keyboard_drew_since_last_poll(), keyboard_queued() > 0);
      switch (pace.kind) {
      case PaceDecision::RETURN:
        keep_up();
        return;
      case PaceDecision::SLEEP_UNTIL_INPUT:
        wait_for_events(IDLE_WAIT_MS);
        return;
      case PaceDecision::WAIT:
        wait_for_events(static_cast<uint64_t>((pace.wait_us + 999) / 1000));
        break;
      }
    }
  }

  void wait_for_key() override { wait_for_events(IDLE_WAIT_MS); }

  void finish(int) override { close(); }

private:
  // Blink only matters where the picture shows the text cursor.
  bool cursor_phase(uint64_t now) const { return (now / BLINK_MS) % 2 == 0; }
  bool blinking() const {
    return console_mode() == VIDEO_MODE_TEXT && console_cursor_visible();
  }

  bool changed(uint64_t now) const {
    return stale_ || display_version() != shown_version_ ||
           (blinking() && cursor_phase(now) != shown_phase_);
  }

  // Renders what changed of the picture and shows it; false when the
  // window already shows all of it.
  bool update(uint64_t now) {
    shown_version_ = display_version();
    shown_phase_ = cursor_phase(now);
    PixelRect changes[MAX_PICTURE_CHANGES];
    const int count = changes_.take(shown_phase_, changes);
    for (int i = 0; i < count; ++i)
      render_screen_area(pixels_.data(), shown_phase_, changes[i]);
    if (count == 0 && !stale_)
      return false;
    window_video_show(pixels_.data(), changes, count, stale_);
    stale_ = false;
    if (FrontEndTools* tools = platform_front_end()) {
      tools->presented(static_cast<int64_t>(now));
      show_title();
    }
    return true;
  }

  // The title names the pace and the front-end tools' notice.
  void show_title() {
    const FrontEndTools* tools = platform_front_end();
    char title[FRONT_TITLE_SIZE];
    front_title({pacer_.speed(), tools ? std::string_view(tools->notice()) : std::string_view()},
                title);
    if (shown_title_ == title)
      return;
    shown_title_ = title;
    window_video_set_title(shown_title_);
  }

  void present_if_changed(uint64_t now) {
    if (now < next_present_ || !changed(now))
      return;
    const auto start = std::chrono::steady_clock::now();
    if (!update(now))
      return;
    const auto cost = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    next_present_ = now + FRAME_MS;
    next_busy_present_ = now + std::max<uint64_t>(FRAME_MS, PRESENT_SHARE * cost);
  }

  // Between generations that follow each other without pause: events and
  // pictures only as often as they are due.
  void keep_up() {
    const uint64_t now = coarse_ms();
    if (now - last_pump_ >= PUMP_MS) {
      last_pump_ = now;
      handle_events();
    }
    if (now >= next_busy_present_)
      present_if_changed(now);
  }

  // The program waits (for a key, or for its pace): show what changed, then
  // sleep until an event comes, the cursor's next blink or a deferred
  // picture is due, or `limit` milliseconds have passed.
  void wait_for_events(uint64_t limit) {
    uint64_t now = coarse_ms();
    present_if_changed(now);
    uint64_t timeout = limit;
    if (blinking())
      timeout = std::min(timeout, BLINK_MS - now % BLINK_MS);
    if (next_present_ > now && changed(now))
      timeout = std::min(timeout, next_present_ - now);
    window_video_wait(static_cast<int>(timeout));
    handle_queued_events();
    now = coarse_ms();
    last_pump_ = now;
    present_if_changed(now);
  }

  void handle_events() {
    SDL_PumpEvents();
    handle_queued_events();
  }

  // Without pumping again: reading the display connection is what an idle
  // wait costs most.
  void handle_queued_events() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
      handle_event(event);
  }

  void handle_event(const SDL_Event& event) {
    switch (window_mouse_event(event)) {
    case WindowMouse::NOT_MOUSE: break;
    case WindowMouse::TAKEN: return;
    case WindowMouse::PICTURE_MOVED: stale_ = true; return;
    }
    switch (event.type) {
    case SDL_QUIT:
      dos_exit(0);
    case SDL_WINDOWEVENT:
      window_event(event.window.event);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      stale_ = true;
      break;
    case SDL_KEYDOWN:
      key_down(event.key);
      break;
    case SDL_TEXTINPUT:
      text_input(event.text.text);
      break;
    default:
      break;
    }
  }

  void window_event(uint8_t what) {
    switch (what) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      stale_ = true;
      break;
    default:
      break;
    }
  }

  void key_down(const SDL_KeyboardEvent& event) {
    swallow_text_ = false;
    const KeydownStroke stroke = window_keydown_stroke(event.keysym.sym, event.keysym.mod);
    if (!stroke.present)
      return;
    const HotkeyPress press = hotkey_press(stroke.key, event.repeat != 0, WINDOW_HOTKEYS, pacer_.choice(),
                                           static_cast<int64_t>(coarse_ms()));
    if (press.hotkey != Hotkey::NONE) {
      if (press.acts)
        act(press.hotkey);
      return;
    }
    keyboard_push(stroke.key); // a full queue drops it, as the BIOS does
    swallow_text_ = stroke.eats_text;
  }

  void text_input(const char* text) {
    if (swallow_text_) {
      swallow_text_ = false;
      return;
    }
    Keystroke keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const int count = window_text_strokes(text, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (int i = 0; i < count; ++i)
      keyboard_push(keys[i]);
  }

  // The rest of a hotkey's press: the pace has stepped and the tools have
  // done their part.
  void act(Hotkey hotkey) {
    switch (hotkey) {
    case Hotkey::FULL_SCREEN:
      window_video_toggle_full_screen();
      stale_ = true;
      break;
    case Hotkey::ASPECT_CORRECTION:
      window_video_toggle_aspect_correction();
      stale_ = true;
      break;
    case Hotkey::SCREENSHOT:
      screenshot();
      break;
    case Hotkey::ZOOM_RESET:
      window_video_zoom_reset();
      stale_ = true;
      break;
    default:
      show_title();
      break;
    }
  }

  // What the window shows, brought up to date first so the shot holds the
  // current display even when a present is still deferred.
  void screenshot() {
    const uint64_t now = coarse_ms();
    if (update(now))
      next_present_ = now + FRAME_MS;
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    std::string why = "the window cannot be read back";
    std::string name;
    if (window_video_read(rgb, width, height))
      name = window_screenshot_save(rgb, width, height, why);
    stale_ = true; // the shot may have drawn the picture unzoomed
    const std::string said = name.empty() ? "screenshot not saved: " + why : "screenshot saved as " + name;
    std::fprintf(stderr, "tessora: %s\n", said.c_str());
    // In the title too, where F4, F8 and F9 say what they did.
    if (FrontEndTools* tools = platform_front_end()) {
      tools->tell(said);
      show_title();
    }
  }

  void close() {
    if (open_) {
      window_video_close();
      open_ = false;
    }
  }

  std::vector<uint32_t> pixels_; // the picture as the window shows it
  std::string shown_title_;
  PictureChanges changes_;
  Pacer pacer_;
  bool open_ = true;
  bool stale_ = true; // nothing shown yet
  bool swallow_text_ = false;
  bool shown_phase_ = false;
  uint32_t shown_version_ = 0;
  uint64_t next_present_ = 0;      // the earliest next picture
  uint64_t next_busy_present_ = 0; // the same while the automaton runs
  uint64_t last_pump_ = 0;
};

} // namespace

std::unique_ptr<Backend> window_backend_open(int speed, std::string& why) {
  if (!window_video_open(why))
    return nullptr;
  return std::make_unique<WindowBackend>(speed);
}
