#include "host/keycodes.h"

#include <array>
#include <cctype>
#include <string>

#include "host/scancodes.h"

namespace host {
namespace {

// Words of a named key: plain, with Shift, with Ctrl, with Alt (0: none).
struct NamedKey {
    Key key;
    std::string_view name;
    uint16_t plain, shift, ctrl, alt;
};

using scan::word;

// Function key n (1..10): plain, Shift, Ctrl, Alt.
constexpr NamedKey functionKey(Key key, std::string_view name, int n) {
    const auto at = [n](uint8_t first) { return word(uint8_t(first + n - 1)); };
    return {key, name, at(scan::kF1), at(scan::kShiftF1), at(scan::kCtrlF1), at(scan::kAltF1)};
}

constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {Key::Esc, "Esc", word(scan::kEsc, 0x1B), word(scan::kEsc, 0x1B), word(scan::kEsc, 0x1B), word(scan::kEsc)},
    {Key::Enter, "Enter", word(scan::kEnter, '\r'), word(scan::kEnter, '\r'), word(scan::kEnter, '\n'),
     word(scan::kEnter)},
    {Key::Tab, "Tab", word(scan::kTab, '\t'), word(scan::kTab), word(scan::kCtrlTab), word(scan::kAltTab)},
    {Key::Backspace, "Backspace", word(scan::kBackspace, 0x08), word(scan::kBackspace, 0x08),
     word(scan::kBackspace, 0x7F), word(scan::kBackspace)},
    {Key::Space, "Space", word(scan::kSpace, ' '), word(scan::kSpace, ' '), word(scan::kSpace, ' '),
     word(scan::kSpace, ' ')},
    {Key::Up, "Up", word(scan::kUp), word(scan::kUp), word(scan::kCtrlUp), word(scan::kAltUp)},
    {Key::Down, "Down", word(scan::kDown), word(scan::kDown), word(scan::kCtrlDown), word(scan::kAltDown)},
    {Key::Left, "Left", word(scan::kLeft), word(scan::kLeft), word(scan::kCtrlLeft), word(scan::kAltLeft)},
    {Key::Right, "Right", word(scan::kRight), word(scan::kRight), word(scan::kCtrlRight), word(scan::kAltRight)},
    {Key::Home, "Home", word(scan::kHome), word(scan::kHome), word(scan::kCtrlHome), word(scan::kAltHome)},
    {Key::End, "End", word(scan::kEnd), word(scan::kEnd), word(scan::kCtrlEnd), word(scan::kAltEnd)},
    {Key::PgUp, "PgUp", word(scan::kPgUp), word(scan::kPgUp), word(scan::kCtrlPgUp), word(scan::kAltPgUp)},
    {Key::PgDn, "PgDn", word(scan::kPgDn), word(scan::kPgDn), word(scan::kCtrlPgDn), word(scan::kAltPgDn)},
    {Key::Ins, "Ins", word(scan::kIns), word(scan::kIns), word(scan::kCtrlIns), word(scan::kAltIns)},
    {Key::Del, "Del", word(scan::kDel), word(scan::kDel), word(scan::kCtrlDel), word(scan::kAltDel)},
    functionKey(Key::F1, "F1", 1),
    functionKey(Key::F2, "F2", 2),
    functionKey(Key::F3, "F3", 3),
    functionKey(Key::F4, "F4", 4),
    functionKey(Key::F5, "F5", 5),
    functionKey(Key::F6, "F6", 6),
    functionKey(Key::F7, "F7", 7),
    functionKey(Key::F8, "F8", 8),
    functionKey(Key::F9, "F9", 9),
    functionKey(Key::F10, "F10", 10),
    {Key::F11, "F11", word(scan::kF11), word(scan::kShiftF11), word(scan::kCtrlF11), word(scan::kAltF11)},
    {Key::F12, "F12", word(scan::kF12), word(scan::kShiftF12), word(scan::kCtrlF12), word(scan::kAltF12)},
}};
static_assert(kNamedKeys[15].plain == 0x3B00 && kNamedKeys[24].alt == 0x7100 && kNamedKeys[2].ctrl == 0x9400);

// A character key: scan code, its two characters, the character Ctrl gives
// (-1: none) and the word Alt gives (0: none).
struct CharKey {
    uint8_t scan;
    char plain, shifted;
    int ctrl;
    uint16_t alt;
};

constexpr CharKey letter(uint8_t scan, char c) {
    return {scan, c, char(c - 'a' + 'A'), c - 'a' + 1, uint16_t(scan << 8)};
}

constexpr std::array<CharKey, 48> kCharKeys = {{
    {0x02, '1', '!', -1, 0x7800},
    {0x03, '2', '@', 0x00, 0x7900},
    {0x04, '3', '#', -1, 0x7A00},
    {0x05, '4', '$', -1, 0x7B00},
    {0x06, '5', '%', -1, 0x7C00},
    {0x07, '6', '^', 0x1E, 0x7D00},
    {0x08, '7', '&', -1, 0x7E00},
    {0x09, '8', '*', -1, 0x7F00},
    {0x0A, '9', '(', -1, 0x8000},
    {0x0B, '0', ')', -1, 0x8100},
    {0x0C, '-', '_', 0x1F, 0x8200},
    {0x0D, '=', '+', -1, 0x8300},
    letter(0x10, 'q'),
    letter(0x11, 'w'),
    letter(0x12, 'e'),
    letter(0x13, 'r'),
    letter(0x14, 't'),
    letter(scan::kY, 'y'),
    letter(0x16, 'u'),
    letter(0x17, 'i'),
    letter(0x18, 'o'),
    letter(0x19, 'p'),
    {0x1A, '[', '{', 0x1B, 0x1A00},
    {0x1B, ']', '}', 0x1D, 0x1B00},
    letter(scan::kA, 'a'),
    letter(0x1F, 's'),
    letter(0x20, 'd'),
    letter(0x21, 'f'),
    letter(0x22, 'g'),
    letter(0x23, 'h'),
    letter(0x24, 'j'),
    letter(0x25, 'k'),
    letter(0x26, 'l'),
    {0x27, ';', ':', -1, 0x2700},
    {0x28, '\'', '"', -1, 0x2800},
    {0x29, '`', '~', -1, 0x2900},
    {0x2B, '\\', '|', 0x1C, 0x2B00},
    letter(scan::kZ, 'z'),
    letter(scan::kX, 'x'),
    letter(scan::kC, 'c'),
    letter(scan::kV, 'v'),
    letter(0x30, 'b'),
    letter(0x31, 'n'),
    letter(0x32, 'm'),
    {0x33, ',', '<', -1, 0x3300},
    {0x34, '.', '>', -1, 0x3400},
    {0x35, '/', '?', -1, 0x3500},
    {scan::kSpace, ' ', ' ', 0x20, word(scan::kSpace, ' ')},
}};

std::optional<uint16_t> pick(uint16_t word) {
    if (word == 0) return std::nullopt;
    return word;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Strips one "Shift+", "Ctrl+" or "Alt+" from the front of name.
bool takeModifier(std::string_view& name, unsigned& modifiers) {
    static constexpr std::array<std::pair<std::string_view, unsigned>, 3> kPrefixes = {
        {{"Shift+", kModShift}, {"Ctrl+", kModCtrl}, {"Alt+", kModAlt}}};
    for (const auto& [prefix, bit] : kPrefixes) {
        if (name.size() > prefix.size() && equalsIgnoringCase(name.substr(0, prefix.size()), prefix)) {
            if (modifiers & bit) return false;
            modifiers |= bit;
            name.remove_prefix(prefix.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<uint16_t> keystroke(Key key, unsigned modifiers) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.key != key) continue;
        if (modifiers & kModAlt) return pick(k.alt);
        if (modifiers & kModCtrl) return pick(k.ctrl);
        if (modifiers & kModShift) return pick(k.shift);
        return pick(k.plain);
    }
    return std::nullopt;
}

std::optional<uint16_t> keystrokeForChar(uint8_t ch, unsigned modifiers) {
    if (ch >= 0x80) {
        if (modifiers & (kModCtrl | kModAlt)) return std::nullopt;
        return uint16_t(ch);
    }
    for (const CharKey& k : kCharKeys) {
        if (uint8_t(k.plain) != ch && uint8_t(k.shifted) != ch) continue;
        if (modifiers & kModAlt) return pick(k.alt);
        if (modifiers & kModCtrl) {
            if (k.ctrl < 0) return std::nullopt;
            return uint16_t(k.scan << 8 | k.ctrl);
        }
        uint8_t typed = ch;
        if ((modifiers & kModShift) && ch == uint8_t(k.plain)) typed = uint8_t(k.shifted);
        return uint16_t(k.scan << 8 | typed);
    }
    return std::nullopt;
}

std::optional<uint16_t> keystrokeForName(std::string_view name) {
    unsigned modifiers = 0;
    while (takeModifier(name, modifiers)) {
    }
    if (equalsIgnoringCase(name, "ShiftTab")) {
        if (modifiers != 0) return std::nullopt;
        return keystroke(Key::Tab, kModShift);
    }
    for (const NamedKey& k : kNamedKeys) {
        if (equalsIgnoringCase(name, k.name)) return keystroke(k.key, modifiers);
    }
    if (name.size() != 1) return std::nullopt;
    auto ch = static_cast<unsigned char>(name[0]);
    if (ch <= 0x20 || ch >= 0x7F) return std::nullopt;
    if (modifiers & (kModCtrl | kModAlt)) ch = static_cast<unsigned char>(std::tolower(ch));
    return keystrokeForChar(ch, modifiers);
}

}  // namespace host
