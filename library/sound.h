// The library's beep and its wait.
#pragma once

namespace library {

class Library;

// PITIDO: a 300 Hz beep of one clock tick when the sound switch (ISSOUND)
// is on; silence otherwise.
void PITIDO(Library& lib);

// DELAY: waits nSeconds of clock time (fractions allowed), polling the clock
// only: keys stay in the buffer. Zero, negative or not-a-number returns at
// once; a wait across midnight ends when its time has passed.
void DELAY(Library& lib, double nSeconds);

}  // namespace library
