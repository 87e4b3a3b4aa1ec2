/*
 * Turns a mouse token into the press, move, release and wheel events it stands for. The name
 * selects a shape, the shape selects how the rest is read, and the take functions consume that
 * rest from the front. Events are added only after the form, the notch count and the position have
 * been checked, so an error adds no steps.
 */
#include "platform/headless/mouse_tokens.h"

#include <cctype>

namespace {

// The order matters: the value indexes FORMS in mouse_token_parse.
enum class Shape { POINT, LINE, WHEEL };

struct TokenName {
  std::string_view name;
  Shape shape;
  uint8_t button;
  uint8_t presses; // CLICK 1, DCLICK 2
};

constexpr TokenName NAMES[] = {
    {"CLICK", Shape::POINT, MOUSE_LEFT, 1}, {"RCLICK", Shape::POINT, MOUSE_RIGHT, 1},
    {"DCLICK", Shape::POINT, MOUSE_LEFT, 2}, {"DRAG", Shape::LINE, MOUSE_LEFT, 1},
    {"RDRAG", Shape::LINE, MOUSE_RIGHT, 1},  {"WHEEL", Shape::WHEEL, 0, 0},
};

constexpr int WHEEL_MAX_NOTCHES = 127;
// Far enough outside the picture for any point a user means to be ignored,
// small enough that nothing overflows.
constexpr int COORDINATE_LIMIT = 99999;

const TokenName* find_name(std::string_view upper_token) {
  for (const TokenName& name : NAMES)
    if (upper_token.size() > name.name.size() && upper_token.starts_with(name.name) &&
        upper_token[name.name.size()] == ':')
      return &name;
  return nullptr;
}

// Reads an optionally negative decimal number from the front of text.
bool take_number(std::string_view& text, int& value) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
    return false;
  long number = 0;
  while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
    number = number * 10 + (text.front() - '0');
    // Testing at each digit stops a long row of digits before number can overflow. After a failure
    // text may be partly consumed, so the caller must give up on the token.
    if (number > COORDINATE_LIMIT)
      return false;
    text.remove_prefix(1);
  }
  value = static_cast<int>(negative ? -number : number);
  return true;
}

bool take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c)
    return false;
  text.remove_prefix(1);
  return true;
}

struct Point {
  int x, y;
};

bool take_point(std::string_view& text, Point& point) {
  return take_number(text, point.x) && take(text, ',') && take_number(text, point.y);
}

bool inside(Point p) { return p.x >= 0 && p.x < MOUSE_WIDTH && p.y >= 0 && p.y < MOUSE_HEIGHT; }

// The casts to 16 bits need a point that passed inside(), since take_number accepts values up to
// 99999.
MouseEvent event_at(MouseAction action, uint8_t button, Point p) {
  MouseEvent event;
  event.action = action;
  event.button = button;
  event.x = static_cast<int16_t>(p.x);
  event.y = static_cast<int16_t>(p.y);
  return event;
}

std::string quoted(std::string_view token) { return "\"" + std::string(token) + "\""; }

} // namespace

bool mouse_token_named(std::string_view upper_token) { return find_name(upper_token) != nullptr; }

std::optional<std::string> mouse_token_parse(std::string_view token, std::vector<ScriptStep>& steps) {
  std::string upper(token);
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const TokenName* name = find_name(upper);
  if (!name)
    return "unknown key token " + quoted(token);
  // Upper-casing works byte by byte and keeps the length, so the position found in the copy also
  // fits the original token.
  std::string_view rest = token.substr(name->name.size() + 1);
  const std::string label(name->name);

  Point from{}, to{};
  int notches = 0;
  bool ok = false;
  switch (name->shape) {
  case Shape::POINT:
    ok = take_point(rest, from);
    to = from;
    break;
  case Shape::LINE: ok = take_point(rest, from) && take(rest, ':') && take_point(rest, to); break;
  case Shape::WHEEL:
    ok = take_number(rest, notches) && take(rest, '@') && take_point(rest, from);
    to = from;
    break;
  }
  // Anything left over is an error as well: CLICK:1,2x reads its point and then fails on the x.
  if (!ok || !rest.empty()) {
    static constexpr const char* FORMS[] = {"X,Y", "X1,Y1:X2,Y2", "N@X,Y"};
    return label + " needs " + label + ":" + FORMS[static_cast<int>(name->shape)] +
           " in whole pixels: " + quoted(token);
  }
  // Zero would turn nothing, and the limit of 127 either way lets the count fit the int8_t below.
  // This comes before the position test, so a bad count is reported even for a point outside.
  if (name->shape == Shape::WHEEL && (notches == 0 || notches < -WHEEL_MAX_NOTCHES || notches > WHEEL_MAX_NOTCHES))
    return "WHEEL turns 1 to 127 notches, negative up: " + quoted(token);
  // A point outside is no error but adds no steps; a drag is dropped whole when either end is
  // outside.
  if (!inside(from) || !inside(to))
    return std::nullopt;

  if (name->shape == Shape::WHEEL) {
    MouseEvent wheel = event_at(MouseAction::WHEEL, 0, from);
    wheel.wheel = static_cast<int8_t>(notches);
    steps.push_back(wheel);
    return std::nullopt;
  }
  // DCLICK gives press, release, press, release at one point, with clicks 1 and then 2. DRAG goes
  // round once: press at the first point, move to the second, release there.
  for (uint8_t press = 1; press <= name->presses; ++press) {
    MouseEvent down = event_at(MouseAction::PRESS, name->button, from);
    down.clicks = press;
    steps.push_back(down);
    if (name->shape == Shape::LINE)
      steps.push_back(event_at(MouseAction::MOVE, 0, to));
    steps.push_back(event_at(MouseAction::RELEASE, name->button, to));
  }
  return std::nullopt;
}
