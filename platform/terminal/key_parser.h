// Turns the bytes a terminal sends for keys into BIOS keystrokes.
//
// Terminals send most keys as one byte but the cursor, editing and function
// keys as escape sequences, and they differ in which: xterm and tmux send
// ESC [ A or ESC O A for the arrows, ESC [ 5 ~ for Page Up, ESC O P or
// ESC [ 1 1 ~ for F1; the Linux console sends ESC [ [ A for F1. Esc itself
// is a lone ESC byte, told from the start of a sequence only by the absence
// of a next byte within a short wait, which the caller measures and reports
// through timeout().
//
// The parser is fed one byte at a time and holds the keystrokes it has
// completed until they are taken, so a caller whose keyboard queue is full
// can stop feeding and lose nothing. It also reads the terminal's mouse
// reports in xterm's SGR form (ESC [ < b ; x ; y M, and m for a release),
// holding one until it is taken.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/terminal/term_mouse.h"

class TermKeyParser {
public:
  // Call only when no keystroke is pending (pending() is false): one byte
  // completes at most two keystrokes.
  void feed(uint8_t byte);
  // The caller's wait for the next byte of a sequence ran out: a lone ESC
  // becomes Esc, an unfinished sequence is dropped.
  void timeout();
  // In the middle of a sequence (or after an ESC): the caller should call
  // timeout() if no byte follows within its wait.
  bool awaiting_more() const { return state_ != State::ground; }

  bool pending() const { return count_ > 0; }
  Keystroke take(); // only when pending()

  // A mouse report is held: call only when none is (and no keystroke).
  bool mouse_pending() const { return mouse_pending_; }
  TermMouseReport take_mouse(); // only when mouse_pending()
  // Feed only while neither is held.
  bool holding() const { return pending() || mouse_pending(); }

private:
  enum class State { ground, escape, csi, csi_bracket, ss3, utf8, sgr_mouse };

  void emit(Keystroke key);
  void ground(uint8_t byte);
  void escape(uint8_t byte);
  // A byte inside a CSI or SS3 sequence: false when it is not part of one
  // (the sequence is then dropped and the byte read afresh).
  bool take_sequence_byte(uint8_t byte);
  void csi(uint8_t byte);
  void ss3(uint8_t byte);
  void utf8(uint8_t byte);
  void sgr_mouse(uint8_t byte);
  void finish_csi(uint8_t final_byte);
  void begin_utf8(uint8_t byte);

  State state_ = State::ground;
  // Sequence parameters: the first two numbers are all any key needs.
  int params_[2] = {0, 0};
  int param_count_ = 0;
  int seq_length_ = 0; // bytes after the introducer
  bool seq_unknown_ = false;
  // UTF-8 in progress.
  char32_t code_point_ = 0;
  int utf8_needed_ = 0;
  int utf8_length_ = 0;

  // An SGR mouse report in progress: its three numbers.
  int mouse_params_[3] = {0, 0, 0};
  int mouse_param_count_ = 0;
  TermMouseReport mouse_{};
  bool mouse_pending_ = false;

  Keystroke out_[4] = {};
  int head_ = 0;
  int count_ = 0;
};
