#include "platform/terminal/key_parser.h"

#include "platform/bios_keys.h"
#include "platform/display/cp437.h"

#include <algorithm>

namespace {

constexpr Keystroke NO_KEY = {0, 0};

// A sequence that runs on longer than any key's is something else (a reply
// or a paste gone wrong); it is still consumed up to its end, then dropped.
constexpr int MAX_KEY_SEQUENCE = 16;
constexpr int MAX_PARAM = 9999;

// The final letter shared by CSI and SS3 forms: ESC [ A and ESC O A alike.
Keystroke letter_key(uint8_t final_byte) {
  switch (final_byte) {
  case 'A': return bios_key::UP;
  case 'B': return bios_key::DOWN;
  case 'C': return bios_key::RIGHT;
  case 'D': return bios_key::LEFT;
  case 'H': return bios_key::HOME;
  case 'F': return bios_key::END;
  case 'P': case 'Q': case 'R': case 'S':
    return bios_function_key(1 + (final_byte - 'P'));
  default: return NO_KEY;
  }
}

// ESC [ n ~ (and rxvt's ESC [ n ^ and ESC [ n $ with Ctrl or Shift held).
Keystroke tilde_key(int n) {
  switch (n) {
  case 1: case 7: return bios_key::HOME;
  case 2: return bios_key::INS;
  case 3: return bios_key::DEL;
  case 4: case 8: return bios_key::END;
  case 5: return bios_key::PGUP;
  case 6: return bios_key::PGDN;
  case 11: case 12: case 13: case 14: case 15:
    return bios_function_key(1 + (n - 11));
  case 17: case 18: case 19: case 20: case 21: // F6..F10 (16 is unused)
    return bios_function_key(6 + (n - 17));
  case 23: return bios_function_key(11);
  case 24: return bios_function_key(12);
  default: return NO_KEY;
  }
}

bool is_known(Keystroke key) { return key.ch != 0 || key.scan != 0; }

} // namespace

void TermKeyParser::emit(Keystroke key) {
  out_[(head_ + count_) % 4] = key;
  ++count_;
}

Keystroke TermKeyParser::take() {
  Keystroke key = out_[head_];
  head_ = (head_ + 1) % 4;
  --count_;
  return key;
}

void TermKeyParser::feed(uint8_t byte) {
  switch (state_) {
  case State::ground: ground(byte); break;
  case State::escape: escape(byte); break;
  case State::csi: csi(byte); break;
  case State::ss3: ss3(byte); break;
  case State::utf8: utf8(byte); break;
  case State::sgr_mouse: sgr_mouse(byte); break;
  case State::csi_bracket:
    // Linux console F1..F5: ESC [ [ A .. ESC [ [ E.
    state_ = State::ground;
    if (byte >= 'A' && byte <= 'E')
      emit(bios_function_key(1 + (byte - 'A')));
    else if (byte < 0x20 || byte >= 0x7F)
      ground(byte);
    break;
  }
}

void TermKeyParser::timeout() {
  State was = state_;
  state_ = State::ground;
  // ESC alone is the Esc key; ESC with only '[' or 'O' after it can only be
  // Esc typed just before that character, as no key's sequence ends there.
  if (was == State::escape) {
    emit(bios_key::ESC);
  } else if ((was == State::csi || was == State::ss3) && seq_length_ == 0) {
    emit(bios_key::ESC);
    ground(was == State::csi ? '[' : 'O');
  }
}

void TermKeyParser::ground(uint8_t byte) {
  if (byte == bios_key::ESC.ch) {
    state_ = State::escape;
  } else if (byte == '\r' || byte == '\n') {
    emit(bios_key::ENTER);
  } else if (byte == 8 || byte == 127) {
    emit(bios_key::BACKSPACE);
  } else if (byte == '\t') {
    emit(bios_key::TAB);
  } else if (byte == ' ') {
    emit(bios_key::SPACE);
  } else if (byte >= 0x80) {
    begin_utf8(byte);
  } else if (byte >= 1 && byte <= 26) {
    // Ctrl with a letter: the PC gives the letter key's scan code with it.
    emit(bios_ctrl_letter(byte - 1));
  } else if (byte != 0) {
    // Printable ASCII and the other control characters: the character is
    // the key.
    emit({byte, 0});
  }
}

void TermKeyParser::escape(uint8_t byte) {
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::csi : State::ss3;
    params_[0] = params_[1] = 0;
    param_count_ = 0;
    seq_length_ = 0;
    seq_unknown_ = false;
  } else {
    // Esc typed just before another key (or an Alt chord): both keys.
    emit(bios_key::ESC);
    state_ = State::ground;
    ground(byte);
  }
}

bool TermKeyParser::take_sequence_byte(uint8_t byte) {
  if (byte < 0x20 || byte >= 0x7F) {
    // Not part of any sequence: the sequence is dropped and the byte is
    // read afresh.
    state_ = State::ground;
    ground(byte);
    return false;
  }
  if (++seq_length_ > MAX_KEY_SEQUENCE)
    seq_unknown_ = true;
  return true;
}

void TermKeyParser::csi(uint8_t byte) {
  if (byte == '[' && seq_length_ == 0) {
    state_ = State::csi_bracket;
    return;
  }
  if (byte == '<' && seq_length_ == 0) {
    state_ = State::sgr_mouse;
    mouse_params_[0] = mouse_params_[1] = mouse_params_[2] = 0;
    mouse_param_count_ = 1;
    ++seq_length_;
    return;
  }
  if (!take_sequence_byte(byte))
    return;
  if (byte >= '0' && byte <= '9') {
    if (param_count_ == 0)
      param_count_ = 1;
    if (param_count_ <= 2) {
      int& p = params_[param_count_ - 1];
      p = p * 10 + (byte - '0');
      if (p > MAX_PARAM)
        p = MAX_PARAM;
    }
  } else if (byte == ';') {
    param_count_ = (param_count_ == 0 ? 1 : param_count_) + 1;
  } else if (byte < 0x40) {
    // Private markers, sub-parameters, intermediates: no key uses them.
    seq_unknown_ = true;
  } else {
    state_ = State::ground;
    finish_csi(byte);
  }
}

void TermKeyParser::finish_csi(uint8_t final_byte) {
  if (seq_unknown_)
    return;
  Keystroke key = NO_KEY;
  if (final_byte == '~' || final_byte == '^' || final_byte == '$') {
    if (param_count_ >= 1)
      key = tilde_key(params_[0]);
  } else {
    // Modifier parameters (ESC [ 1 ; 5 A) are ignored: Ctrl+Up is Up.
    key = letter_key(final_byte);
  }
  if (is_known(key))
    emit(key);
}

void TermKeyParser::sgr_mouse(uint8_t byte) {
  if (!take_sequence_byte(byte))
    return;
  if (byte >= '0' && byte <= '9') {
    if (mouse_param_count_ <= 3) {
      int& p = mouse_params_[mouse_param_count_ - 1];
      p = std::min(p * 10 + (byte - '0'), MAX_PARAM);
    }
  } else if (byte == ';') {
    ++mouse_param_count_;
  } else if (byte >= 0x40) {
    state_ = State::ground;
    if ((byte == 'M' || byte == 'm') && mouse_param_count_ == 3 && !seq_unknown_) {
      mouse_ = {mouse_params_[0], mouse_params_[1], mouse_params_[2], byte == 'm'};
      mouse_pending_ = true;
    }
  } else {
    seq_unknown_ = true;
  }
}

TermMouseReport TermKeyParser::take_mouse() {
  mouse_pending_ = false;
  return mouse_;
}

void TermKeyParser::ss3(uint8_t byte) {
  if (!take_sequence_byte(byte))
    return;
  if ((byte >= '0' && byte <= '9') || byte == ';')
    return; // modifiers some terminals insert (ESC O 5 P)
  state_ = State::ground;
  if (seq_unknown_)
    return;
  // ESC O M is Enter on the keypad in application mode.
  Keystroke key = byte == 'M' ? bios_key::ENTER : letter_key(byte);
  if (is_known(key))
    emit(key);
}

void TermKeyParser::begin_utf8(uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_needed_ = 1;
    code_point_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_needed_ = 2;
    code_point_ = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_needed_ = 3;
    code_point_ = byte & 0x07;
  } else {
    return; // a stray continuation byte or no UTF-8 at all
  }
  utf8_length_ = utf8_needed_ + 1;
  state_ = State::utf8;
}

void TermKeyParser::utf8(uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::ground;
    ground(byte);
    return;
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--utf8_needed_ > 0)
    return;
  state_ = State::ground;
  bool well_formed =
      (utf8_length_ == 2) ||
      (utf8_length_ == 3 && code_point_ >= 0x800 &&
       (code_point_ < 0xD800 || code_point_ > 0xDFFF)) ||
      (utf8_length_ == 4 && code_point_ >= 0x10000 && code_point_ <= 0x10FFFF);
  if (!well_formed)
    return;
  // Only the characters above ASCII: the code page's pictures of control
  // codes (a smiling face for 1) are not keys of the PC's keyboard.
  std::optional<uint8_t> ch = cp437_from_unicode(code_point_);
  if (ch && *ch >= 0x80)
    emit({*ch, 0});
}
