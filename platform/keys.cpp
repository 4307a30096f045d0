#include "platform/keys.h"

#include <array>
#include <utility>

#include "host/scancodes.h"

namespace platform {
namespace {

namespace keyscan = host::scan;

// Extended keys whose code is not 256 + scan code.
struct Extended {
    uint8_t scan;
    int code;
};

// `count` function keys from `firstScan`, their codes from `firstCode` down.
constexpr Extended* functionRun(Extended* out, uint8_t firstScan, int firstCode, int count) {
    for (int i = 0; i < count; ++i) *out++ = {uint8_t(firstScan + i), firstCode - i};
    return out;
}

constexpr auto kExtended = [] {
    namespace scan = keyscan;
    std::array<Extended, 68> table{};
    Extended* out = table.data();
    for (Extended e : {Extended{scan::kUp, kUp},
                       {scan::kDown, kDown},
                       {scan::kLeft, kLeft},
                       {scan::kRight, kRight},
                       {scan::kHome, kHome},
                       {scan::kEnd, kEnd},
                       {scan::kPgUp, kPgUp},
                       {scan::kPgDn, kPgDn},
                       {scan::kCtrlLeft, kCtrlLeft},
                       {scan::kCtrlRight, kCtrlRight},
                       {scan::kCtrlHome, kCtrlHome},
                       {scan::kCtrlEnd, kCtrlEnd},
                       {scan::kCtrlPgUp, kCtrlPgUp},
                       {scan::kCtrlPgDn, kCtrlPgDn},
                       {scan::kIns, kIns},
                       {scan::kDel, kDel},
                       {scan::kF1, kF1}})
        *out++ = e;
    out = functionRun(out, uint8_t(scan::kF1 + 1), kF2, 9);  // F2..F10: -1..-9
    out = functionRun(out, scan::kShiftF1, -10, 10);         // Shift+F1..F10
    out = functionRun(out, scan::kCtrlF1, -20, 10);          // Ctrl+F1..F10
    out = functionRun(out, scan::kAltF1, -30, 10);           // Alt+F1..F10
    // F11, F12 plain, with Shift, Ctrl and Alt; the mouse buttons.
    for (Extended e : {Extended{scan::kF11, kF11},
                       {scan::kF12, kF12},
                       {scan::kShiftF11, -42},
                       {scan::kShiftF12, -43},
                       {scan::kCtrlF11, -44},
                       {scan::kCtrlF12, -45},
                       {scan::kAltF11, -46},
                       {scan::kAltF12, -47},
                       {scan::kMouseLeft, kMouseLeftDown},
                       {scan::kMouseRelease, kMouseLeftUp},
                       {scan::kMouseRight, kMouseRightDown},
                       {scan::kMouseMiddle, kMouseMiddleDown}})
        *out++ = e;
    if (out != table.data() + table.size()) throw "the table's size is its entries' count";
    return table;
}();

// Character keys whose word is not just the character.
using keyscan::word;
constexpr std::pair<int, uint16_t> kCharWords[] = {
    {kEnter, word(keyscan::kEnter, kEnter)},
    {kEsc, word(keyscan::kEsc, kEsc)},
    {kTab, word(keyscan::kTab, kTab)},
    {kBackspace, word(keyscan::kBackspace, kBackspace)},
    {kCtrlEnter, word(keyscan::kEnter, kCtrlEnter)},
    {kCtrlBackspace, word(keyscan::kBackspace, kCtrlBackspace)},
    {kSpace, word(keyscan::kSpace, kSpace)},
};

std::optional<int> codeForScan(uint8_t scan) {
    for (const Extended& e : kExtended)
        if (e.scan == scan) return e.code;
    return std::nullopt;
}

std::optional<uint8_t> scanForCode(int code) {
    for (const Extended& e : kExtended)
        if (e.code == code) return e.scan;
    return std::nullopt;
}

}  // namespace

bool typedCharacter(uint16_t word) {
    const uint8_t scan = word >> 8;
    const uint8_t ch = word & 0xFF;
    return !(ch == 0 || (ch == 0xE0 && scan != 0));
}

int keyCodeFromKeystroke(uint16_t word) {
    const uint8_t scan = word >> 8;
    const uint8_t ch = word & 0xFF;
    if (typedCharacter(word)) return ch;
    if (scan == 0) return kNoKey;
    if (auto code = codeForScan(scan)) return *code;
    return 256 + scan;
}

std::optional<uint16_t> keystrokeFromKeyCode(int code) {
    // Navigation keys and F1 share codes with control characters; they win.
    for (int navigation : {kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kCtrlLeft, kCtrlRight, kCtrlHome,
                           kCtrlEnd, kCtrlPgUp, kCtrlPgDn, kIns, kDel, kF1}) {
        if (code == navigation) return uint16_t(*scanForCode(code) << 8);
    }
    for (const auto& [c, word] : kCharWords)
        if (c == code) return word;
    if (code >= 1 && code <= 255) return uint16_t(code);
    if (auto scan = scanForCode(code)) return uint16_t(*scan << 8);
    if (code > 256 && code <= 256 + 0xFF) {
        uint8_t scan = uint8_t(code - 256);
        // Only scan codes that the table above does not claim read back as 256 + scan.
        if (keyCodeFromKeystroke(uint16_t(scan << 8)) == code) return uint16_t(scan << 8);
    }
    return std::nullopt;
}

}  // namespace platform
