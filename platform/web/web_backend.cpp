#include "platform/web/web_backend.h"

#include "platform/console.h"
#include "platform/display/render.h"
#include "platform/display/text_dump.h"
#include "platform/dos.h"
#include "platform/frame.h"
#include "platform/front/front_end.h"
#include "platform/front/hotkeys.h"
#include "platform/front/front_title.h"
#include "platform/headless/script_feed.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/front/pace.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"
#include "platform/window/window_changes.h"
#include "platform/window/window_scaling.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double FRAME_MS = 16;   // about 60 pictures a second at most
constexpr double BLINK_MS = 266;  // each phase of the blinking cursor, as on the PC
// An idle wait ends at an event or when the picture must change; this bound
// only keeps a lost wake-up short.
constexpr double IDLE_WAIT_MS = 500;

std::string frame_hex() {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * FRAME_BYTES);
  for (int i = 0; i < FRAME_BYTES; ++i) {
    hex += DIGITS[frame_bytes()[i] >> 4];
    hex += DIGITS[frame_bytes()[i] & 15];
  }
  return hex;
}

class WebBackend;
WebBackend* active; // the page's events go to it

class WebBackend final : public Backend {
public:
  explicit WebBackend(std::optional<WebScript> script)
      : pixels_(SCREEN_WIDTH * SCREEN_HEIGHT), rgba_(4 * SCREEN_WIDTH * SCREEN_HEIGHT),
        pacer_(PACE_DEFAULT) {
    if (script) {
      feed_.emplace(std::move(script->steps));
      dump_ = script->dump;
    }
    active = this;
    show_title();
  }
  ~WebBackend() override { active = nullptr; }

  // A script runs as fast as it can, as the headless runner does. Else a
  // computing program is held to its pace here; a key (or a change of
  // pace) during the wait ends it.
  void poll(bool queue_empty) override {
    write_files();
    use_tools();
    if (feed_ && queue_empty) {
      if (feed_->feed(!keyboard_drew_since_last_poll()))
        return let_browser_run(emscripten_get_now());
      end_script();
    }
    for (;;) {
      const PaceDecision pace =
          pacer_.decide(keyboard_drew_since_last_poll(), keyboard_queued() > 0);
      switch (pace.kind) {
      case PaceDecision::RETURN:
        return let_browser_run(emscripten_get_now());
      case PaceDecision::SLEEP_UNTIL_INPUT:
        return wait(IDLE_WAIT_MS);
      case PaceDecision::WAIT:
        wait(static_cast<double>((pace.wait_us + 999) / 1000));
        break;
      }
    }
  }

  void wait_for_key() override {
    write_files();
    if (feed_) {
      if (feed_->feed(true))
        return let_browser_run(emscripten_get_now());
      end_script();
    }
    wait(IDLE_WAIT_MS);
  }

  void finish(int status) override {
    write_files();
    present(emscripten_get_now());
    if (feed_)
      end_script();
    web_ended(status);
  }

  // A key pressed on the page (repeat: the browser's repeat of a held key):
  // its keystroke goes to the keyboard, or it is one of the page's hotkeys
  // and the pace has acted on it. Returns the hotkey for the page to act on
  // (NONE for a keystroke and a repeat), or none when the key is neither
  // and the browser may have it.
  std::optional<Hotkey> key(const char* dom_key, bool ctrl, bool alt, bool repeat) {
    const auto stroke = web_key_stroke(dom_key, ctrl, alt);
    if (!stroke)
      return std::nullopt;
    if (defer_tool(*stroke, repeat))
      return hotkey_of(*stroke);
    const HotkeyPress press = hotkey_press(*stroke, repeat, PAGE_HOTKEYS, pacer_.choice(), now_ms());
    if (press.hotkey == Hotkey::NONE) {
      keyboard_push(*stroke); // a full queue drops it, as the BIOS does
      return Hotkey::NONE;
    }
    if (!press.acts)
      return Hotkey::NONE;
    show_title();
    return press.hotkey;
  }

  // A button of the page: a press of its hotkey's key.
  void button(Hotkey hotkey) {
    for (const HotkeyKey& entry : HOTKEY_KEYS) {
      if (entry.hotkey == hotkey) {
        key_press(entry.key);
        return;
      }
    }
  }

private:
  void key_press(Keystroke key) {
    if (defer_tool(key, false))
      return;
    if (hotkey_press(key, false, PAGE_HOTKEYS, pacer_.choice(), now_ms()).acts)
      show_title();
  }

  static int64_t now_ms() { return static_cast<int64_t>(emscripten_get_now()); }

  // A tool's key is used in the program's turn, not in the page's event:
  // the tools write files, and a file's commit waits for the browser's
  // store, which only the program's own calls can wait for. True when the
  // key was a tool's (kept from the program; a repeat does nothing).
  bool defer_tool(Keystroke key, bool repeat) {
    const HotkeySet bit = hotkey_bit(hotkey_of(key));
    if (!(HOTKEYS_TOOLS & PAGE_HOTKEYS & bit) || !platform_front_end())
      return false;
    if (!repeat && tool_keys_ < MAX_TOOL_KEYS)
      tool_key_[tool_keys_++] = key;
    return true;
  }

  void use_tools() {
    for (int i = 0; i < tool_keys_; ++i)
      hotkey_press(tool_key_[i], false, PAGE_HOTKEYS, pacer_.choice(), now_ms());
    if (tool_keys_ > 0)
      show_title();
    tool_keys_ = 0;
  }

  // The title names the pace and the front-end tools' notice, as the
  // window's does; the status line under the picture says the same.
  void show_title() {
    const FrontEndTools* tools = platform_front_end();
    const FrontFacts facts{pacer_.speed(), tools ? std::string_view(tools->notice()) : std::string_view()};
    char title[FRONT_TITLE_SIZE], line[FRONT_TITLE_SIZE];
    front_title(facts, title);
    if (shown_title_ == title)
      return;
    shown_title_ = title;
    front_facts(facts, line);
    web_set_title(title, line);
  }

  // Saved files live in memory until the page writes them to the browser's
  // store; it does so after every change.
  void write_files() {
    if (dos_files_version() != files_version_) {
      files_version_ = dos_files_version();
      web_files_changed();
    }
  }

  // The script is used up and the program waits: the dump, then the
  // user's keys.
  void end_script() {
    present(emscripten_get_now());
    const std::string dump = dump_ == WebDump::TEXT ? display_text_dump() : frame_hex();
    web_write_dump(dump.c_str());
    feed_.reset();
  }

  bool cursor_phase(double now) const { return static_cast<int64_t>(now / BLINK_MS) % 2 == 0; }
  bool blinking() const { return console_mode() == VIDEO_MODE_TEXT && console_cursor_visible(); }

  // Shows what changed of the picture.
  void present(double now) {
    if (display_version() == shown_version_ && !(blinking() && cursor_phase(now) != shown_phase_))
      return;
    shown_version_ = display_version();
    shown_phase_ = cursor_phase(now);
    PixelRect changes[MAX_PICTURE_CHANGES];
    const int count = changes_.take(shown_phase_, changes);
    for (int i = 0; i < count; ++i) {
      const PixelRect& area = changes[i];
      render_screen_area(pixels_.data(), shown_phase_, area);
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
          const uint32_t rgb = pixels_[y * SCREEN_WIDTH + x];
          uint8_t* out = &rgba_[4 * (y * SCREEN_WIDTH + x)];
          out[0] = static_cast<uint8_t>(rgb >> 16);
          out[1] = static_cast<uint8_t>(rgb >> 8);
          out[2] = static_cast<uint8_t>(rgb);
          out[3] = 255;
        }
      }
      web_show(rgba_.data(), area.x, area.y, area.width, area.height);
    }
    if (FrontEndTools* tools = platform_front_end()) {
      tools->presented(static_cast<int64_t>(now));
      show_title();
    }
  }

  // The program waits (for a key, or for its pace): show what changed, then
  // let the browser run until an event comes, the cursor's next blink is
  // due or `limit_ms` have passed.
  void wait(double limit_ms) {
    double now = emscripten_get_now();
    present(now);
    double timeout = limit_ms;
    if (blinking())
      timeout = std::min(timeout, BLINK_MS - std::fmod(now, BLINK_MS) + 1);
    web_wait(static_cast<int>(timeout));
    use_tools();
    now = emscripten_get_now();
    present(now);
    next_yield_ = now + FRAME_MS;
  }

  // Shows the picture and lets the browser run its events once, at most
  // once a picture.
  void let_browser_run(double now) {
    if (now < next_yield_)
      return;
    present(now);
    web_yield();
    next_yield_ = emscripten_get_now() + FRAME_MS;
  }

  std::vector<uint32_t> pixels_; // the picture as the page shows it
  std::vector<uint8_t> rgba_;    // the same as the canvas takes it
  PictureChanges changes_;
  uint32_t shown_version_ = 0;
  bool shown_phase_ = false;
  Pacer pacer_;
  double next_yield_ = 0; // the browser's next turn while the program computes
  uint32_t files_version_ = 0;
  std::string shown_title_;
  static constexpr int MAX_TOOL_KEYS = 8; // more pressed within one turn are dropped
  Keystroke tool_key_[MAX_TOOL_KEYS];
  int tool_keys_ = 0;
  std::optional<ScriptFeed> feed_;
  WebDump dump_ = WebDump::TEXT;
};

} // namespace

std::unique_ptr<Backend> web_backend_open(std::optional<WebScript> script) {
  return std::make_unique<WebBackend>(std::move(script));
}

// What the page calls.
extern "C" {

// A key pressed while the canvas has focus: -1 when the browser may have
// it, else the page keeps it from the browser and this is its Hotkey's
// number (NONE: it went to the program, or it repeats a held key), for the
// page to act on the hotkeys that are its own.
EMSCRIPTEN_KEEPALIVE int web_key(const char* dom_key, int ctrl, int alt, int repeat) {
  const auto hotkey = active ? active->key(dom_key, ctrl != 0, alt != 0, repeat != 0) : std::nullopt;
  return hotkey ? static_cast<int>(*hotkey) : -1;
}

// A button of the page: a Hotkey's number.
EMSCRIPTEN_KEEPALIVE void web_button(int hotkey) {
  if (active)
    active->button(static_cast<Hotkey>(hotkey));
}

// The mouse (or a finger) on the canvas: a MouseAction's number, the
// button's bit, the picture pixel under the pointer and the wheel's notch
// (-1 up). Pointer events tell no double click, so it is told here.
EMSCRIPTEN_KEEPALIVE void web_mouse(int action, int button, int x, int y, int wheel) {
  static MouseClicks clicks;
  if (action < static_cast<int>(MouseAction::PRESS) || action > static_cast<int>(MouseAction::WHEEL))
    return;
  MouseEvent event;
  event.action = static_cast<MouseAction>(action);
  event.button = static_cast<uint8_t>(button & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE));
  event.x = static_cast<int16_t>(std::clamp(x, -1, MOUSE_WIDTH));
  event.y = static_cast<int16_t>(std::clamp(y, -1, MOUSE_HEIGHT));
  event.wheel = static_cast<int8_t>(std::clamp(wheel, -1, 1));
  if (event.action == MouseAction::PRESS)
    event.clicks = clicks.press(event.button, x, y, static_cast<int64_t>(emscripten_get_now()));
  mouse_push(event);
}

// Where the picture goes in an area of the page: scale, x, y, width, height.
EMSCRIPTEN_KEEPALIVE void web_layout(int width, int height, int aspect_correction, int* out) {
  const WindowLayout layout = window_layout(width, height, aspect_correction != 0);
  out[0] = layout.scale;
  out[1] = layout.x;
  out[2] = layout.y;
  out[3] = layout.width;
  out[4] = layout.height;
}

} // extern "C"
