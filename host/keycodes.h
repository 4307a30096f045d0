// Keys of a US PC keyboard as the keyboard BIOS stores them: a keystroke word
// with the scan code in the high byte and the character (or 00h for a key
// without one) in the low byte. The key script and the SDL window share this
// table, so a scripted key and a pressed key give the same word.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

enum KeyModifier : unsigned { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// Keys named by what they do rather than by a character.
enum class Key : uint8_t {
    Esc,
    Enter,
    Tab,
    Backspace,
    Space,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// The word for a named key with modifiers (kMod* bits). With several
// modifiers Alt wins over Ctrl and Ctrl over Shift, as the BIOS decides.
// Empty when the keyboard gives nothing for that combination.
std::optional<uint16_t> keystroke(Key key, unsigned modifiers = 0);

// The word for the character key that types `ch` (either of its two
// characters: 'a' or 'A', '1' or '!'). Without Ctrl or Alt the word carries
// `ch` itself, or its shifted character when kModShift is given and `ch` is
// the key's plain character. Ctrl gives the control code (Ctrl+A 1E01h),
// Alt the scan code alone (Alt+A 1E00h; Alt+1 7800h). Characters 80h-FFh,
// which no key types, come as the keyboard BIOS gives Alt+keypad entry:
// scan code 00h, the character. Empty for anything else.
std::optional<uint16_t> keystrokeForChar(uint8_t ch, unsigned modifiers = 0);

// The word for a key name: Enter Esc Up Down Left Right Home End PgUp PgDn
// Tab ShiftTab Ins Del Backspace Space F1..F12, a single printable character,
// each optionally after any of "Shift+", "Ctrl+", "Alt+" (Ctrl+X, Alt+F4,
// Shift+F1, Ctrl+Left). Names and modifiers ignore case, except a lone
// character without Ctrl or Alt, which types itself ("a" 1E61h, "A" 1E41h).
std::optional<uint16_t> keystrokeForName(std::string_view name);

}  // namespace host
