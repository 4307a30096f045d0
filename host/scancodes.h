// The scan codes of a US PC keyboard as the keyboard BIOS puts them in the
// high byte of a keystroke word, and the codes the mouse buttons are given
// there. The host's key words and the run time's key codes are both made
// from this one table.
#pragma once

#include <cstdint>

namespace host::scan {

// Keys with a character or a control code of their own.
inline constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39;
// The letters whose Ctrl code the editor tells from a cursor key's code.
inline constexpr uint8_t kA = 0x1E, kC = 0x2E, kV = 0x2F, kX = 0x2D, kY = 0x15, kZ = 0x2C;

// The cursor block and the function keys, plain.
inline constexpr uint8_t kF1 = 0x3B, kF10 = 0x44, kF11 = 0x85, kF12 = 0x86;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50,
                         kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
// F1..F10 with Shift, Ctrl and Alt: the first of each run of ten.
inline constexpr uint8_t kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68;
// F11 and F12 with Shift, Ctrl and Alt.
inline constexpr uint8_t kShiftF11 = 0x87, kShiftF12 = 0x88, kCtrlF11 = 0x89, kCtrlF12 = 0x8A, kAltF11 = 0x8B,
                         kAltF12 = 0x8C;
// The cursor block with Ctrl.
inline constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76, kCtrlHome = 0x77,
                         kCtrlPgUp = 0x84, kCtrlUp = 0x8D, kCtrlDown = 0x91, kCtrlIns = 0x92, kCtrlDel = 0x93,
                         kCtrlTab = 0x94;
// The cursor block, Enter, Esc and Tab with Alt.
inline constexpr uint8_t kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B, kAltRight = 0x9D,
                         kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1, kAltIns = 0xA2, kAltDel = 0xA3,
                         kAltTab = 0xA5;

// The mouse buttons as the terminal's mouse handler stores them.
inline constexpr uint8_t kMouseLeft = 0xC3, kMouseRight = 0xC4, kMouseMiddle = 0xC6, kMouseRelease = 0xCA;

// A keystroke word: the scan code high, the character low.
inline constexpr uint16_t word(uint8_t scan, uint8_t ch = 0) { return uint16_t(scan << 8 | ch); }
inline constexpr uint8_t scanOf(uint16_t word) { return uint8_t(word >> 8); }

}  // namespace host::scan
