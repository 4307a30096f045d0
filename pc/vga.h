// The VGA with an SVGA linear memory behind its window: video memory, the
// graphics controller, sequencer, CRT controller, attribute controller, DAC
// and input status, plus turning what the display shows into RGB.
//
// Video memory is 1 MiB. Planar modes see it as four planes of 64 KiB; byte
// i of plane p is video byte 4 * i + p, so chain-4 (mode 13h) address a is
// video byte a and the VBE modes address it linearly.
//
// As on the hardware, the attribute controller's palette registers 00h-0Fh
// take writes only while the index byte written to 3C0h has bit 20h clear,
// and meanwhile the display shows only the border colour; writing an index
// with bit 20h set gives the palette back to the display.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "pc/vga_registers.h"

namespace pc {

class Memory;

enum class DisplayKind : uint8_t {
    Text,    // 80 x 25 characters from the text buffer at B8000h
    Planar,  // 16 colours, four planes, 80 bytes a row
    Chain4,  // mode 13h: 256 colours, one byte a pixel through chain-4
    Linear,  // VBE: 256 colours, one byte a pixel, banked window A
};

struct DisplayMode {
    uint16_t number = 3;  // BIOS mode, or VBE mode (100h and up)
    DisplayKind kind = DisplayKind::Text;
    int width = 640;  // pixels
    int height = 400;
};

class Vga {
public:
    static constexpr uint32_t kVideoMemory = 0x100000;
    static constexpr uint32_t kBankSize = 0x10000;
    static constexpr uint32_t kTextBuffer = 0xB8000;
    static constexpr uint32_t kTextBufferSize = 0x8000;
    // Vertical timing of the display: ~60 Hz, the retrace a small part of it.
    static constexpr uint64_t kFrameMicros = 16667;
    static constexpr uint64_t kRetraceMicros = 640;
    // The text cursor blinks once in this many frames, blinking characters
    // once in twice as many; both are shown for the first half.
    static constexpr uint64_t kCursorBlinkFrames = 16;

    explicit Vga(const Memory& memory);

    // CPU access to window A (A0000h-AFFFFh), offset 0..FFFFh.
    uint8_t readWindow(uint16_t offset) { return planarWindow() ? readPlanar(offset) : readPackedWindow(offset); }
    void writeWindow(uint16_t offset, uint8_t value) {
        if (planarWindow())
            writePlanar(offset, value);
        else
            writePackedWindow(offset, value);
    }
    // The same for `bytes` consecutive bytes (offset + bytes <= 10000h).
    void readWindow(uint16_t offset, uint8_t* out, size_t bytes);
    void writeWindow(uint16_t offset, const uint8_t* in, size_t bytes);

    // Ports 3C0h-3CFh and 3D4h/3D5h. Unknown ports read FFh, ignore writes.
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    // `index` to `port` and `value` to port + 1, as one 16-bit write does.
    void outPair(uint16_t port, uint8_t index, uint8_t value) {
        switch (port) {
        case vga::kSequencerIndex:
            seqIndex_ = index & vga::kSequencerIndexBits;
            if (seqIndex_ < seq_.size()) seq_[seqIndex_] = value;
            return;
        case vga::kGraphicsIndex:
            gcIndex_ = index & vga::kGraphicsIndexBits;
            if (gcIndex_ < gc_.size()) gc_[gcIndex_] = value;
            return;
        case vga::kCrtcIndex:
            crtcIndex_ = index & vga::kCrtcIndexBits;
            if (crtcIndex_ < crtc_.size()) crtc_[crtcIndex_] = value;
            return;
        default: outBoth(port, index, value); return;
        }
    }
    // Input status 1 (3DAh) at host time `micros`; resets the attribute
    // controller's index/data flip-flop.
    uint8_t inputStatus(uint64_t micros);

    // Programs the registers of a display mode; `clear` blanks video memory.
    enum class VideoMemory { Clear, Keep };
    void setMode(const DisplayMode& mode, VideoMemory memory);
    const DisplayMode& mode() const { return mode_; }

    // VBE window A position in 64 KiB units and display start.
    void setBank(uint16_t bank) { bank_ = bank; }
    uint16_t bank() const { return bank_; }
    void setDisplayStart(uint32_t pixel, uint32_t line);
    void displayStart(uint32_t& pixel, uint32_t& line) const;

    // Video memory without the graphics controller (BIOS drawing, tests).
    uint8_t planeByte(int plane, uint32_t offset) const { return vram_[((offset & 0xFFFF) << 2) | (plane & 3)]; }
    void setPlaneByte(int plane, uint32_t offset, uint8_t value) {
        vram_[((offset & 0xFFFF) << 2) | (plane & 3)] = value;
    }
    uint8_t linearByte(uint32_t offset) const { return vram_[offset & (kVideoMemory - 1)]; }
    void setLinearByte(uint32_t offset, uint8_t value) { vram_[offset & (kVideoMemory - 1)] = value; }
    // Bytes offset .. offset + count - 1 of every plane (offsets wrap at
    // 64 KiB): FFh in the planes whose bit is set in `colour`, else 00h.
    void fillPlanar(uint32_t offset, uint32_t count, uint8_t colour);
    // Copies bytes from .. from + count - 1 of every plane to `to`, plane 0
    // first and in rising offsets.
    void copyPlanar(uint32_t from, uint32_t to, uint32_t count);
    // Colour number of pixel (x, y) of a graphics mode; -1 outside it or in text.
    int pixel(int x, int y) const;
    // Sets a pixel of a graphics mode directly; ignored outside the screen.
    void setPixel(int x, int y, uint8_t colour);

    // Register files for the BIOS.
    uint8_t attribute(uint8_t index) const { return index < attr_.size() ? attr_[index] : 0; }
    void setAttribute(uint8_t index, uint8_t value);
    void dacEntry(uint8_t index, uint8_t rgb[3]) const;
    void setDacEntry(uint8_t index, const uint8_t rgb[3]);
    uint8_t pelMask() const { return pelMask_; }
    void setPelMask(uint8_t mask) { pelMask_ = mask; }
    void setCrtc(uint8_t index, uint8_t value) {
        if (index < crtc_.size()) crtc_[index] = value;
    }
    uint8_t crtc(uint8_t index) const { return index < crtc_.size() ? crtc_[index] : 0; }

    // What the display shows, as RGB. In text mode, when `live`, what
    // blinks (the hardware cursor, characters with the blink bit) is drawn as
    // it stands at host time `micros`; otherwise there is no cursor and
    // blinking characters show steadily.
    void render(host::Frame& out, uint64_t micros = 0, bool live = true) const;
    uint32_t paletteColour(int n) const;

private:
    // Window A goes through the planes (not chain-4, not VBE).
    bool planarWindow() const {
        return mode_.kind != DisplayKind::Linear && !(seq_[vga::SeqMemoryMode::index] & vga::SeqMemoryMode::kChain4);
    }
    void outBoth(uint16_t port, uint8_t index, uint8_t value);
    uint8_t readPackedWindow(uint16_t offset);
    void writePackedWindow(uint16_t offset, uint8_t value);
    // Byte p of kPlaneWord[n] is FFh where bit p of n is set: the four
    // planes of a cell as one word.
    static constexpr std::array<uint32_t, 16> kPlaneWord = [] {
        std::array<uint32_t, 16> table{};
        for (unsigned n = 0; n < 16; ++n) {
            std::array<uint8_t, 4> bytes{};
            for (unsigned p = 0; p < 4; ++p) bytes[p] = (n & (1u << p)) ? 0xFF : 0x00;
            table[n] = std::bit_cast<uint32_t>(bytes);
        }
        return table;
    }();

    // Read modes 0 and 1 (GC 05h bit 3) through the latches.
    uint8_t readPlanar(uint16_t offset) {
        std::memcpy(latch_.data(), &vram_[uint32_t(offset) << 2], 4);
        if (!(gc_[vga::GcMode::index] & vga::GcMode::kReadMode1))
            return latch_[gc_[vga::GcReadMap::index] & vga::GcReadMap::kPlane];
        return compareLatches();
    }
    // Write mode 2 without a logical function (GC 05h, 03h), the way text is
    // drawn, here; the rest in writePlanarGeneral.
    void writePlanar(uint16_t offset, uint8_t value) {
        if ((gc_[vga::GcMode::index] & vga::GcMode::kWriteMode) != 2 ||
            (gc_[vga::GcFunction::index] & vga::GcFunction::kLogic)) {
            writePlanarGeneral(offset, value);
            return;
        }
        uint8_t* cell = &vram_[uint32_t(offset) << 2];
        uint32_t latch, old;
        std::memcpy(&latch, latch_.data(), 4);
        std::memcpy(&old, cell, 4);
        const uint32_t map = kPlaneWord[seq_[vga::SeqMapMask::index] & vga::SeqMapMask::kPlanes];
        const uint32_t mask = gc_[vga::GcBitMask::index] * 0x01010101u;
        uint32_t result = (kPlaneWord[value & vga::kPlaneBits] & mask) | (latch & ~mask);
        result = (result & map) | (old & ~map);
        std::memcpy(cell, &result, 4);
    }
    // Read mode 1: a bit is set where every plane that counts (GC 07h)
    // matches the colour compare register (GC 02h).
    uint8_t compareLatches() const {
        uint32_t latch;
        std::memcpy(&latch, latch_.data(), 4);
        uint32_t differ = (latch ^ kPlaneWord[gc_[vga::GcColourCompare::index] & vga::kPlaneBits]) &
                          kPlaneWord[gc_[vga::GcColourDontCare::index] & vga::kPlaneBits];
        differ |= differ >> 16;
        differ |= differ >> 8;
        return uint8_t(~differ);
    }
    void writePlanarGeneral(uint16_t offset, uint8_t value);
    void loadLatches(uint16_t cell);
    uint8_t attributeToDac(uint8_t colour) const;
    uint32_t dacRgb(uint8_t index) const;
    void renderText(host::Frame& out, uint64_t micros, bool live) const;
    void renderPlanar(host::Frame& out) const;
    void renderChain4(host::Frame& out) const;
    void renderLinear(host::Frame& out) const;
    void loadDefaultDac(bool egaColours);

    const Memory& memory_;
    std::vector<uint8_t> vram_;
    std::array<uint8_t, 4> latch_{};

    std::array<uint8_t, vga::kSequencerRegisters> seq_{};
    uint8_t seqIndex_ = 0;
    std::array<uint8_t, vga::kGraphicsRegisters> gc_{};
    uint8_t gcIndex_ = 0;
    std::array<uint8_t, vga::kCrtcRegisters> crtc_{};
    uint8_t crtcIndex_ = 0;
    std::array<uint8_t, vga::kAttributeRegisters> attr_{};
    uint8_t attrIndex_ = 0;
    bool attrData_ = false;      // flip-flop: the next 3C0h write is data
    bool paletteSource_ = true;  // index bit 20h: the display owns the palette
    uint8_t misc_ = 0x67;
    uint8_t feature_ = 0;

    std::array<uint8_t, 256 * 3> dac_{};
    uint8_t dacWrite_ = 0;
    uint8_t dacRead_ = 0;
    uint8_t dacComponent_ = 0;
    bool dacReading_ = false;
    uint8_t pelMask_ = 0xFF;

    DisplayMode mode_;
    uint16_t bank_ = 0;
    uint32_t linearStart_ = 0;  // VBE display start, in bytes

    // Input status: the retrace window seen at the previous read.
    uint64_t lastStatusMicros_ = 0;
    uint64_t lastRetraceCount_ = 0;
    bool lastInRetrace_ = false;
    bool statusRead_ = false;
};

}  // namespace pc
