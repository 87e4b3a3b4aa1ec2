// The BIOS keyboard service: a fixed-size queue of keystrokes, each the
// character byte and scan code the BIOS reports (an extended key has
// character byte 0). Backends push; the program tests and reads.
#pragma once

#include <cstdint>

struct Keystroke {
  uint8_t ch;
  uint8_t scan;
};

// Like the BIOS buffer, the queue holds a fixed number of keystrokes and
// refuses more while it is full.
constexpr int KEYBOARD_QUEUE_SIZE = 32;

// Backends: queue a keystroke; false (and nothing queued) when full.
bool keyboard_push(Keystroke key);
int keyboard_queued();
bool keyboard_full();

// Program: is a keystroke waiting? Leaves it queued. Each call lets the
// backend pump its events and present a changed picture.
bool keyboard_key_waiting();
// Program: removes and returns the next keystroke, waiting for one.
Keystroke keyboard_read();

// Backends, during a poll: whether the program drew or printed anything
// since its previous poll (true at the first poll). A poll is idle when this
// is false; see the idle rule in platform/front/backend.h.
bool keyboard_drew_since_last_poll();

// Empties the queue and forgets the idle-poll state.
void keyboard_reset();
