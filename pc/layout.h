// Fixed addresses of the modelled PC: the BIOS data area, the interrupt
// vectors the services fill in, and what the ROM at segment F000h holds.
#pragma once

#include <cstdint>

namespace pc::layout {

// Interrupt vector table: vector n at 4 * n (offset word, segment word).
constexpr uint32_t vector(uint8_t n) { return uint32_t(n) * 4; }

// BIOS data area (segment 0040h), as linear addresses.
constexpr uint32_t kEquipment = 0x410;       // word: installed hardware
constexpr uint32_t kMemorySize = 0x413;      // word: conventional memory in KiB
constexpr uint32_t kShiftFlags = 0x417;      // byte: shift and lock keys
constexpr uint32_t kShiftFlags2 = 0x418;     // byte: more key flags
constexpr uint32_t kKeyHead = 0x41A;         // word: next key to read, offset from 0400h
constexpr uint32_t kKeyTail = 0x41C;         // word: where the next key goes
constexpr uint32_t kVideoMode = 0x449;       // byte: current BIOS video mode
constexpr uint32_t kColumns = 0x44A;         // word: character columns
constexpr uint32_t kPageSize = 0x44C;        // word: bytes per video page
constexpr uint32_t kPageStart = 0x44E;       // word: offset of the active page
constexpr uint32_t kCursorPos = 0x450;       // 8 words: column low, row high
constexpr uint32_t kCursorShape = 0x460;     // word: end line low, start line high
constexpr uint32_t kActivePage = 0x462;      // byte
constexpr uint32_t kBdaCrtcPort = 0x463;     // word: the CRTC index port, 3D4h
constexpr uint32_t kModeControl = 0x465;     // byte: CGA mode control copy
constexpr uint32_t kPaletteCopy = 0x466;     // byte: CGA palette copy
constexpr uint32_t kTickCount = 0x46C;       // dword: timer ticks since midnight
constexpr uint32_t kMidnight = 0x470;        // byte: the tick count passed midnight
constexpr uint32_t kKeyBufferStart = 0x480;  // word: 001Eh
constexpr uint32_t kKeyBufferEnd = 0x482;    // word: 003Eh
constexpr uint32_t kRows = 0x484;            // byte: character rows - 1
constexpr uint32_t kCharHeight = 0x485;      // word: scan lines per character
constexpr uint32_t kVideoControl = 0x487;    // byte: bit 7 = last mode set kept memory
constexpr uint32_t kVideoSwitches = 0x488;   // byte
constexpr uint32_t kVgaFlags = 0x489;        // byte

// Keyboard buffer: 16 words at 041Eh-043Dh as offsets from 0400h; one slot
// always stays free, so it holds 15 keys.
constexpr uint16_t kKeyBufferFirst = 0x1E;
constexpr uint16_t kKeyBufferLimit = 0x3E;

// ROM at segment F000h (writes are ignored there).
constexpr uint16_t kRomSegment = 0xF000;
constexpr uint16_t kFont8x16 = 0xA000;  // 4096 bytes
constexpr uint16_t kFont8x8 = 0xB000;   // 2048 bytes; the upper half at B400h
constexpr uint16_t kFont8x8Upper = 0xB400;
constexpr uint16_t kOemString = 0xC000;
constexpr uint16_t kVendorName = 0xC040;
constexpr uint16_t kProductName = 0xC080;
constexpr uint16_t kProductRevision = 0xC0C0;
constexpr uint16_t kVbeModeList = 0xC100;
constexpr uint16_t kServiceStubs = 0xC200;  // one IRET per serviced vector
constexpr uint16_t kFarProcs = 0xE000;      // native routines, 4 bytes apart
constexpr uint16_t kFarProcSlots = 0x400;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) { return (uint32_t(segment) << 4) + offset; }

}  // namespace pc::layout
