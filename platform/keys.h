// Key codes as the run time's key reads return them, and their translation
// from the keyboard BIOS's keystroke words (scan code high, character low).
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

enum KeyCode : int {
    kNoKey = 0,
    // Navigation and editing keys (several share a code with a control character).
    kHome = 1,
    kCtrlRight = 2,
    kPgDn = 3,
    kRight = 4,
    kUp = 5,
    kEnd = 6,
    kDel = 7,
    kBackspace = 8,
    kTab = 9,
    kCtrlEnter = 10,
    kEnter = 13,
    kPgUp = 18,
    kLeft = 19,
    kCtrlT = 20,
    kCtrlU = 21,
    kIns = 22,
    kCtrlEnd = 23,
    kCtrlW = 23,
    kDown = 24,
    kCtrlY = 25,
    kCtrlLeft = 26,
    kEsc = 27,
    kF1 = 28,
    kCtrlHome = 29,
    kCtrlPgDn = 30,
    kCtrlPgUp = 31,
    kSpace = 32,
    kCtrlBackspace = 127,
    kShiftTab = 271,
    kAltC = 302,
    kAltF = 289,
    kAltN = 305,
    kAltA = 286,
    kAltL = 256 + 0x26,
    kAltX = 301,
    kAltV = 303,
    kAltPgUp = 256 + 0x99,
    kAltPgDn = 256 + 0xA1,
    kF2 = -1,
    kF3 = -2,
    kF4 = -3,
    kF5 = -4,
    kF6 = -5,
    kF7 = -6,
    kF8 = -7,
    kF9 = -8,
    kF10 = -9,
    kF11 = -40,
    // Control characters typed with Ctrl and a letter, where the editor
    // tells them from the cursor keys of the same code (typedCharacter).
    kCtrlA = 1,
    kCtrlC = 3,
    kCtrlV = 22,
    kCtrlX = 24,
    kCtrlZ = 26,
    kF12 = -41,
    // Mouse buttons.
    kMouseLeftDown = 1002,
    kMouseLeftUp = 1003,
    kMouseRightDown = 1004,
    kMouseMiddleDown = 1008,
};

// The key code of a keystroke word: printable and control characters their
// character code, extended keys (character 00h, or E0h with a scan code)
// their code from the table, any other extended key 256 + its scan code.
// The word 0000h gives kNoKey.
int keyCodeFromKeystroke(uint16_t word);

// Whether a keystroke word carries a typed character (a printable or a
// control character) rather than an extended key's scan code alone: Ctrl+Z
// (2C1Ah) against Ctrl+Left (7300h), both key code 26.
bool typedCharacter(uint16_t word);

// A keystroke word that reads back as `code`: the navigation keys give the
// words of their keys, other codes 1..255 the character alone. Empty for a
// code no keystroke gives.
std::optional<uint16_t> keystrokeFromKeyCode(int code);

}  // namespace platform
