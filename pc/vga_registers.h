// The VGA's ports and registers, as the modelled card decodes them and the
// graphics terminal programs them. Each register is a type: its index in its
// group and the names of its bits.
#pragma once

#include <cstdint>

namespace pc::vga {

// I/O ports.
enum Port : uint16_t {
    kAttributePort = 0x3C0,  // attribute controller: index and data through one flip-flop
    kAttributeRead = 0x3C1,  // attribute data read
    kMiscOutput = 0x3C2,     // write: miscellaneous output; read: input status 0
    kSequencerIndex = 0x3C4,
    kSequencerData = 0x3C5,
    kPelMask = 0x3C6,
    kDacReadIndex = 0x3C7,  // write: DAC read index; read: DAC state
    kDacWriteIndex = 0x3C8,
    kDacData = 0x3C9,  // red, green, blue in turn, 6 bits each
    kFeatureRead = 0x3CA,
    kMiscRead = 0x3CC,
    kGraphicsIndex = 0x3CE,
    kGraphicsData = 0x3CF,
    kCrtcIndex = 0x3D4,
    kCrtcData = 0x3D5,
    kInputStatus1 = 0x3DA,  // read: retrace bits, resets the attribute flip-flop; write: feature control
};

// The bits of an index port that pick a register of its group.
inline constexpr uint8_t kSequencerIndexBits = 0x07;
inline constexpr uint8_t kGraphicsIndexBits = 0x0F;
inline constexpr uint8_t kCrtcIndexBits = 0x1F;
inline constexpr uint8_t kAttrIndexBits = 0x1F;

// A colour as the four planes hold it, one bit a plane (set/reset, map
// mask, the CPU byte of write mode 2).
inline constexpr uint8_t kPlaneBits = 0x0F;
// A DAC component and a palette register: six bits.
inline constexpr uint8_t kSixBits = 0x3F;

// Input status 1 bits.
struct InputStatus1 {
    static constexpr uint8_t kDisplayDisabled = 0x01;  // in horizontal or vertical retrace
    static constexpr uint8_t kVerticalRetrace = 0x08;
};

// --- sequencer ---------------------------------------------------------------
struct SeqClocking {
    static constexpr uint8_t index = 0x01;
    static constexpr uint8_t kScreenOff = 0x20;  // the display shows nothing
};
struct SeqMapMask {
    static constexpr uint8_t index = 0x02;
    static constexpr uint8_t kPlanes = 0x0F;  // planes a CPU write reaches, one bit each
};
struct SeqMemoryMode {
    static constexpr uint8_t index = 0x04;
    static constexpr uint8_t kChain4 = 0x08;  // CPU addresses pick the plane (256-colour modes)
};
inline constexpr uint8_t kSequencerRegisters = 5;

// --- graphics controller -------------------------------------------------------
struct GcSetReset {
    static constexpr uint8_t index = 0x00;  // colour written by set/reset, one bit a plane
};
struct GcEnableSetReset {
    static constexpr uint8_t index = 0x01;  // planes that take the set/reset colour in write mode 0
};
struct GcColourCompare {
    static constexpr uint8_t index = 0x02;  // colour read mode 1 looks for
};
struct GcFunction {
    static constexpr uint8_t index = 0x03;
    static constexpr uint8_t kRotate = 0x07;  // bits 0-2: rotate count
    static constexpr uint8_t kLogic = 0x18;   // bits 3-4: 0 replace, 1 AND, 2 OR, 3 XOR with the latches
};
struct GcReadMap {
    static constexpr uint8_t index = 0x04;
    static constexpr uint8_t kPlane = 0x03;  // plane read in read mode 0
};
struct GcMode {
    static constexpr uint8_t index = 0x05;
    static constexpr uint8_t kWriteMode = 0x03;  // bits 0-1: write mode 0-3
    static constexpr uint8_t kReadMode1 = 0x08;  // reads compare colours instead of reading a plane
};
struct GcColourDontCare {
    static constexpr uint8_t index = 0x07;  // planes that take part in the colour compare
};
struct GcBitMask {
    static constexpr uint8_t index = 0x08;  // pixels of a byte a write may change
};
inline constexpr uint8_t kGraphicsRegisters = 9;

// --- CRT controller ----------------------------------------------------------
struct CrtcCursorStart {
    static constexpr uint8_t index = 0x0A;
    static constexpr uint8_t kFirstLine = 0x1F;  // first scan line of the text cursor
    static constexpr uint8_t kCursorOff = 0x20;
};
struct CrtcCursorEnd {
    static constexpr uint8_t index = 0x0B;
    static constexpr uint8_t kLastLine = 0x1F;  // last scan line of the text cursor
};
struct CrtcStartHigh {
    static constexpr uint8_t index = 0x0C;  // display start address, high byte
};
struct CrtcStartLow {
    static constexpr uint8_t index = 0x0D;
};
struct CrtcCursorHigh {
    static constexpr uint8_t index = 0x0E;  // cursor location in characters, high byte
};
struct CrtcCursorLow {
    static constexpr uint8_t index = 0x0F;
};
struct CrtcOffset {
    static constexpr uint8_t index = 0x13;  // words (planar) a scan line, halved
};
inline constexpr uint8_t kCrtcRegisters = 0x19;

// --- attribute controller ------------------------------------------------------
inline constexpr uint8_t kAttrPaletteEntries = 0x10;  // 00h-0Fh: the 16 palette registers
inline constexpr uint8_t kAttrPaletteLow = 0x0F;      // palette bits 0-3, kept when colour select gives bits 4-5
inline constexpr uint8_t kAttrPaletteSource = 0x20;   // index bit 5: the display reads the palette
struct AttrModeControl {
    static constexpr uint8_t index = 0x10;
    static constexpr uint8_t kBlink = 0x08;      // attribute bit 7 blinks instead of brightening the background
    static constexpr uint8_t kP54Select = 0x80;  // colour select bits 0-1 give DAC bits 4-5
};
struct AttrOverscan {
    static constexpr uint8_t index = 0x11;  // border colour
};
struct AttrPlaneEnable {
    static constexpr uint8_t index = 0x12;  // planes the display reads
};
struct AttrPanning {
    static constexpr uint8_t index = 0x13;
    static constexpr uint8_t kPixels = 0x07;  // horizontal pel panning
};
struct AttrColourSelect {
    static constexpr uint8_t index = 0x14;
    static constexpr uint8_t kP54 = 0x03;  // DAC bits 4-5 when AttrModeControl::kP54Select
    static constexpr uint8_t kP76 = 0x0C;  // DAC bits 6-7, always
};
inline constexpr uint8_t kAttributeRegisters = 0x15;

}  // namespace pc::vga
