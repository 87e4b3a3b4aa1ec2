// The key-script parser of tessora-script on arbitrary text, in both of its
// forms (a keys file with comments, command-line arguments without): an
// error appends nothing and says what is wrong; a success appends only
// keystrokes a keyboard can send, idle counts and mouse events inside the
// picture.
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "platform/headless/key_script.h"

namespace {

void check_parse(std::string_view text, KeyScriptComments comments) {
  // A step already there must survive whatever the parse does.
  const ScriptStep sentinel = ScriptIdle{12345};
  std::vector<ScriptStep> steps{sentinel};
  const auto error = key_script_parse(text, comments, steps);
  FUZZ_CHECK(!steps.empty() && std::holds_alternative<ScriptIdle>(steps[0]) &&
             std::get<ScriptIdle>(steps[0]).polls == 12345);
  if (error) {
    FUZZ_CHECK(steps.size() == 1);
    FUZZ_CHECK(!error->empty());
    return;
  }
  // Every step comes from at least one byte of the text.
  FUZZ_CHECK(steps.size() - 1 <= text.size());
  for (size_t i = 1; i < steps.size(); ++i) {
    if (const Keystroke* key = std::get_if<Keystroke>(&steps[i])) {
      // Typed characters have no scan code; named keys all have one. Only a
      // zero byte typed as text gives the keystroke that is no key at all.
      FUZZ_CHECK(key->ch != 0 || key->scan != 0 || text.find('\0') != std::string_view::npos);
    } else if (const MouseEvent* event = std::get_if<MouseEvent>(&steps[i])) {
      FUZZ_CHECK(event->x >= 0 && event->x < MOUSE_WIDTH && event->y >= 0 && event->y < MOUSE_HEIGHT);
      if (event->action == MouseAction::PRESS || event->action == MouseAction::RELEASE)
        FUZZ_CHECK(event->button == MOUSE_LEFT || event->button == MOUSE_RIGHT);
      if (event->action == MouseAction::WHEEL)
        FUZZ_CHECK(event->wheel != 0);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_parse(text, KeyScriptComments::ALLOWED);
  check_parse(text, KeyScriptComments::NONE);
  return 0;
}
