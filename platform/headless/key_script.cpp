/*
 * Splits a script into tokens and turns them into keyboard, idle and mouse steps. key_script_parse
 * finds where a token ends; quoted text goes straight to type_text, and a bare word goes to
 * parse_word, which tries its meanings in a fixed order. Helpers return an error message, or
 * nullopt for success, and the first error ends the parse.
 */
#include "platform/headless/key_script.h"

#include "platform/bios_keys.h"
#include "platform/display/cp437.h"
#include "platform/display/utf8.h"
#include "platform/headless/mouse_tokens.h"

#include <cctype>
#include <limits>

namespace {

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string quoted(std::string_view token) { return "\"" + std::string(token) + "\""; }

// Types each character of a text as its code page 437 byte.
std::optional<std::string> type_text(std::string_view text, std::string_view token,
                                     std::vector<ScriptStep>& steps) {
  // Steps are added before a later character may fail, which is harmless because the caller passes
  // a scratch list. Empty quotes add no step.
  while (!text.empty()) {
    const Utf8Char c = utf8_decode(text);
    if (!c.valid)
      return "key token " + quoted(token) + " is not valid UTF-8";
    const auto byte = cp437_from_unicode(c.code);
    if (!byte)
      return "key token " + quoted(token) + " has a character that code page 437 lacks";
    steps.push_back(Keystroke{*byte, 0});
    text.remove_prefix(c.length);
  }
  return std::nullopt;
}

std::optional<std::string> parse_idle(std::string_view digits, std::string_view token,
                                      std::vector<ScriptStep>& steps) {
  if (digits.empty())
    return "IDLE needs a count: " + quoted(token);
  uint64_t polls = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return "IDLE count is not a decimal number: " + quoted(token);
    polls = polls * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so polls never exceeds 42949672959 before the test and cannot
    // overflow its 64 bits. The largest count accepted is 4294967295.
    if (polls > std::numeric_limits<uint32_t>::max())
      return "IDLE count is too large: " + quoted(token);
  }
  steps.push_back(ScriptIdle{static_cast<uint32_t>(polls)});
  return std::nullopt;
}

// A token without quotes: a key name, IDLE:N, a mouse token or one
// character.
std::optional<std::string> parse_word(std::string_view token, std::vector<ScriptStep>& steps) {
  const std::string name = upper(token);
  if (const auto key = bios_key_named(name)) {
    steps.push_back(*key);
    return std::nullopt;
  }
  // The size test comes first, so name[5] exists. CTRL-Q passes 16, counting from A as 0.
  if (name.size() == 6 && name.starts_with("CTRL-") && name[5] >= 'A' && name[5] <= 'Z') {
    steps.push_back(bios_ctrl_letter(name[5] - 'A'));
    return std::nullopt;
  }
  if (name.starts_with("IDLE:"))
    return parse_idle(token.substr(5), token, steps);
  if (mouse_token_named(name))
    return mouse_token_parse(token, steps);
  // True when the first character takes up the whole token, so é passes although it is two bytes
  // long. The original token is typed, not the upper-case copy, which keeps a lower-case letter as
  // it is.
  if (utf8_decode(token).length == token.size())
    return type_text(token, token, steps);
  return "unknown key token " + quoted(token);
}

} // namespace

std::optional<std::string> key_script_parse(std::string_view text, KeyScriptComments comments,
                                            std::vector<ScriptStep>& steps) {
  const bool allow_comments = comments == KeyScriptComments::ALLOWED;
  auto ends_word = [&](char c) { return is_blank(c) || (allow_comments && c == '#'); };

  // Steps gather here and reach the caller's list only after the last token, so an error leaves
  // that list untouched.
  std::vector<ScriptStep> parsed;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (is_blank(c)) {
      ++pos;
    } else if (allow_comments && c == '#') {
      // Stops on the line end itself, which the next round skips as a blank.
      pos = text.find('\n', pos);
      if (pos == std::string_view::npos)
        break;
    } else if (c == '"' || c == '\'') {
      // Quoted text stays on its line, so a forgotten quote is caught where it is.
      const std::size_t close = text.find_first_of(std::string{c, '\n'}, pos + 1);
      // The search stops at the matching quote or a line end, so the other kind of quote may stand
      // inside: '"' types a double quote. A # inside quotes is plain text too.
      if (close == std::string_view::npos || text[close] != c) {
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        return "missing closing quote in key token " + quoted(text.substr(pos, end - pos));
      }
      std::size_t end = close + 1;
      // A closing quote must be followed by a blank, a comment or the end. For "ab"c the scan runs
      // on to the end of the word, so the message shows all of it.
      if (end < text.size() && !ends_word(text[end])) {
        while (end < text.size() && !ends_word(text[end]))
          ++end;
        return "unknown key token " + quoted(text.substr(pos, end - pos));
      }
      const std::string_view token = text.substr(pos, end - pos);
      if (auto error = type_text(text.substr(pos + 1, close - pos - 1), token, parsed))
        return error;
      pos = end;
    } else {
      std::size_t end = pos;
      while (end < text.size() && !ends_word(text[end]))
        ++end;
      if (auto error = parse_word(text.substr(pos, end - pos), parsed))
        return error;
      pos = end;
    }
  }
  steps.insert(steps.end(), parsed.begin(), parsed.end());
  return std::nullopt;
}
