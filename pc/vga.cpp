#include "pc/vga.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "fonts/fonts.h"
#include "pc/memory.h"

namespace pc {

namespace {

using namespace vga;

// Standard register values of the BIOS modes.
struct RegisterSet {
    uint8_t misc;
    std::array<uint8_t, kSequencerRegisters> seq;
    std::array<uint8_t, kGraphicsRegisters> gc;
    std::array<uint8_t, kCrtcRegisters> crtc;
    std::array<uint8_t, kAttributeRegisters> attr;
};

constexpr RegisterSet kText80x25 = {
    0x67,
    {0x03, 0x01, 0x03, 0x00, 0x02},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x00, 0x00},
};

constexpr RegisterSet kPlanar640x480 = {
    0xE3,
    {0x03, 0x01, 0x0F, 0x00, 0x06},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
};

constexpr RegisterSet kPacked256 = {
    0x63,
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
     0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00},
};

// kSpread[b] has byte k = bit 7 - k of b: one plane byte as eight pixels.
constexpr std::array<uint64_t, 256> kSpread = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k)
            if (b & (0x80u >> k)) table[b] |= uint64_t(1) << (8 * k);
    return table;
}();

uint8_t rotateRight(uint8_t v, unsigned n) {
    n &= 7;
    return n == 0 ? v : uint8_t((v >> n) | (v << (8 - n)));
}

uint32_t expand6(uint8_t v) {
    v &= kSixBits;
    return uint32_t((v << 2) | (v >> 4));
}

}  // namespace

Vga::Vga(const Memory& memory) : memory_(memory), vram_(kVideoMemory, 0) { setMode(DisplayMode{}, VideoMemory::Clear); }

// --- CPU window ---------------------------------------------------------------

void Vga::loadLatches(uint16_t cell) { std::memcpy(latch_.data(), &vram_[uint32_t(cell) << 2], 4); }

uint8_t Vga::readPackedWindow(uint16_t offset) {
    if (mode_.kind == DisplayKind::Linear) return vram_[(uint32_t(bank_) * kBankSize + offset) & (kVideoMemory - 1)];
    loadLatches(offset >> 2);
    return vram_[offset];
}

void Vga::writePackedWindow(uint16_t offset, uint8_t value) {
    if (mode_.kind == DisplayKind::Linear) {
        vram_[(uint32_t(bank_) * kBankSize + offset) & (kVideoMemory - 1)] = value;
    } else if (seq_[SeqMapMask::index] & (1u << (offset & 3))) {
        vram_[offset] = value;
    }
}

void Vga::readWindow(uint16_t offset, uint8_t* out, size_t bytes) {
    if (mode_.kind != DisplayKind::Linear) {
        for (size_t i = 0; i < bytes; ++i) out[i] = readWindow(uint16_t(offset + i));
        return;
    }
    uint32_t at = (uint32_t(bank_) * kBankSize + offset) & (kVideoMemory - 1);
    while (bytes > 0) {
        const size_t run = std::min<size_t>(bytes, kVideoMemory - at);
        std::memcpy(out, &vram_[at], run);
        out += run;
        bytes -= run;
        at = 0;
    }
}

void Vga::writeWindow(uint16_t offset, const uint8_t* in, size_t bytes) {
    if (mode_.kind != DisplayKind::Linear) {
        for (size_t i = 0; i < bytes; ++i) writeWindow(uint16_t(offset + i), in[i]);
        return;
    }
    uint32_t at = (uint32_t(bank_) * kBankSize + offset) & (kVideoMemory - 1);
    while (bytes > 0) {
        const size_t run = std::min<size_t>(bytes, kVideoMemory - at);
        std::memcpy(&vram_[at], in, run);
        in += run;
        bytes -= run;
        at = 0;
    }
}

void Vga::writePlanarGeneral(uint16_t offset, uint8_t value) {
    // All four planes at once: byte p of a word is plane p.
    uint8_t* cell = &vram_[uint32_t(offset) << 2];
    uint32_t latch, old;
    std::memcpy(&latch, latch_.data(), 4);
    std::memcpy(&old, cell, 4);
    const uint32_t map = kPlaneWord[seq_[SeqMapMask::index] & SeqMapMask::kPlanes];
    const unsigned writeMode = gc_[GcMode::index] & GcMode::kWriteMode;
    uint32_t result = latch;
    if (writeMode != 1) {
        const uint8_t rotate = gc_[GcFunction::index];
        const uint8_t rotated = rotateRight(value, rotate & GcFunction::kRotate);
        uint8_t bitMask = gc_[GcBitMask::index];
        uint32_t v;
        switch (writeMode) {
        case 0: {
            const uint32_t enable = kPlaneWord[gc_[GcEnableSetReset::index] & kPlaneBits];
            v = (rotated * 0x01010101u & ~enable) | (kPlaneWord[gc_[GcSetReset::index] & kPlaneBits] & enable);
            break;
        }
        case 2: v = kPlaneWord[value & kPlaneBits]; break;
        default:
            bitMask &= rotated;
            v = kPlaneWord[gc_[GcSetReset::index] & kPlaneBits];
            break;
        }
        switch ((rotate & GcFunction::kLogic) >> 3) {
        case 1: v &= latch; break;
        case 2: v |= latch; break;
        case 3: v ^= latch; break;
        default: break;
        }
        const uint32_t mask = bitMask * 0x01010101u;
        result = (v & mask) | (latch & ~mask);
    }
    result = (result & map) | (old & ~map);
    std::memcpy(cell, &result, 4);
}

void Vga::fillPlanar(uint32_t offset, uint32_t count, uint8_t colour) {
    const uint32_t word = kPlaneWord[colour & 0x0F];
    offset &= 0xFFFF;
    if (offset + count <= 0x10000) {
        uint8_t* cell = &vram_[offset << 2];
        for (uint32_t i = 0; i < count; ++i) std::memcpy(cell + 4 * i, &word, 4);
        return;
    }
    for (int p = 0; p < 4; ++p)
        for (uint32_t i = 0; i < count; ++i) setPlaneByte(p, offset + i, (colour & (1u << p)) ? 0xFF : 0x00);
}

void Vga::copyPlanar(uint32_t from, uint32_t to, uint32_t count) {
    from &= 0xFFFF;
    to &= 0xFFFF;
    const bool apart = from + count <= to || to + count <= from;
    if (apart && from + count <= 0x10000 && to + count <= 0x10000) {
        std::memcpy(&vram_[to << 2], &vram_[from << 2], size_t(count) * 4);
        return;
    }
    for (int p = 0; p < 4; ++p)
        for (uint32_t i = 0; i < count; ++i) setPlaneByte(p, to + i, planeByte(p, from + i));
}

// --- ports --------------------------------------------------------------------

uint8_t Vga::in(uint16_t port) {
    switch (port) {
    case kAttributePort: return uint8_t(attrIndex_ | (paletteSource_ ? kAttrPaletteSource : 0));
    case kAttributeRead: return attribute(attrIndex_);
    case kMiscOutput: return 0x10;  // input status 0: switch sense
    case kSequencerIndex: return seqIndex_;
    case kSequencerData: return seqIndex_ < seq_.size() ? seq_[seqIndex_] : 0xFF;
    case kPelMask: return pelMask_;
    case kDacReadIndex: return dacReading_ ? 0x03 : 0x00;
    case kDacWriteIndex: return dacWrite_;
    case kDacData: {
        const uint8_t v = dac_[dacRead_ * 3 + dacComponent_];
        if (++dacComponent_ == 3) {
            dacComponent_ = 0;
            ++dacRead_;
        }
        return v;
    }
    case kFeatureRead: return feature_;
    case kMiscRead: return misc_;
    case kGraphicsIndex: return gcIndex_;
    case kGraphicsData: return gcIndex_ < gc_.size() ? gc_[gcIndex_] : 0xFF;
    case kCrtcIndex: return crtcIndex_;
    case kCrtcData: return crtcIndex_ < crtc_.size() ? crtc_[crtcIndex_] : 0xFF;
    default: return 0xFF;
    }
}

void Vga::out(uint16_t port, uint8_t value) {
    switch (port) {
    case kAttributePort:
        if (!attrData_) {
            attrIndex_ = value & kAttrIndexBits;
            paletteSource_ = value & kAttrPaletteSource;
        } else if (attrIndex_ < kAttrPaletteEntries) {
            // The palette registers take writes only while the CPU owns them.
            if (!paletteSource_) attr_[attrIndex_] = value & kSixBits;
        } else if (attrIndex_ < attr_.size()) {
            attr_[attrIndex_] = value;
        }
        attrData_ = !attrData_;
        break;
    case kMiscOutput: misc_ = value; break;
    case kSequencerIndex: seqIndex_ = value & kSequencerIndexBits; break;
    case kSequencerData:
        if (seqIndex_ < seq_.size()) seq_[seqIndex_] = value;
        break;
    case kPelMask: pelMask_ = value; break;
    case kDacReadIndex:
        dacRead_ = value;
        dacComponent_ = 0;
        dacReading_ = true;
        break;
    case kDacWriteIndex:
        dacWrite_ = value;
        dacComponent_ = 0;
        dacReading_ = false;
        break;
    case kDacData:
        dac_[dacWrite_ * 3 + dacComponent_] = value & kSixBits;
        if (++dacComponent_ == 3) {
            dacComponent_ = 0;
            ++dacWrite_;
        }
        break;
    case kGraphicsIndex: gcIndex_ = value & kGraphicsIndexBits; break;
    case kGraphicsData:
        if (gcIndex_ < gc_.size()) gc_[gcIndex_] = value;
        break;
    case kCrtcIndex: crtcIndex_ = value & kCrtcIndexBits; break;
    case kCrtcData:
        if (crtcIndex_ < crtc_.size()) crtc_[crtcIndex_] = value;
        break;
    case kInputStatus1: feature_ = value; break;
    default: break;
    }
}

void Vga::outBoth(uint16_t port, uint8_t index, uint8_t value) {
    out(port, index);
    out(uint16_t(port + 1), value);
}

uint8_t Vga::inputStatus(uint64_t micros) {
    attrData_ = false;
    // Retrace k runs from k * frame - retrace to k * frame.
    const uint64_t count = (micros + kRetraceMicros) / kFrameMicros;
    bool retrace = (micros + kRetraceMicros) % kFrameMicros < kRetraceMicros;
    // When a whole retrace (or a whole display period) fell between two
    // reads, show it now, so that a program waiting for the start or the end
    // of a retrace sees it however coarse the clock.
    if (statusRead_ && micros >= lastStatusMicros_ && count > lastRetraceCount_ && retrace == lastInRetrace_)
        retrace = !retrace;
    statusRead_ = true;
    lastStatusMicros_ = micros;
    lastRetraceCount_ = count;
    lastInRetrace_ = retrace;
    const bool horizontalBlank = micros % 32 < 6;  // ~31.8 us a scan line
    return uint8_t((retrace ? InputStatus1::kVerticalRetrace : 0) |
                   ((retrace || horizontalBlank) ? InputStatus1::kDisplayDisabled : 0));
}

// --- BIOS-level access --------------------------------------------------------

void Vga::setAttribute(uint8_t index, uint8_t value) {
    if (index < kAttrPaletteEntries)
        attr_[index] = value & kSixBits;
    else if (index < attr_.size())
        attr_[index] = value;
}

void Vga::dacEntry(uint8_t index, uint8_t rgb[3]) const { std::memcpy(rgb, &dac_[index * 3], 3); }

void Vga::setDacEntry(uint8_t index, const uint8_t rgb[3]) {
    for (int c = 0; c < 3; ++c) dac_[index * 3 + c] = rgb[c] & kSixBits;
}

void Vga::loadDefaultDac(bool egaColours) {
    // The standard 256-colour table: 16 colours, 16 greys, then 9 runs of a
    // 24-hue circle (3 intensities x 3 saturations), then black.
    static constexpr uint8_t kColours[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static constexpr uint8_t kLevels[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                              {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                              {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    int i = 0;
    auto put = [&](int r, int g, int b) {
        dac_[i * 3] = uint8_t(r);
        dac_[i * 3 + 1] = uint8_t(g);
        dac_[i * 3 + 2] = uint8_t(b);
        ++i;
    };
    for (const auto& c : kColours) put(c[0], c[1], c[2]);
    for (uint8_t g : kGreys) put(g, g, g);
    for (const auto& l : kLevels) {
        const int lo = l[0], hi = l[4];
        for (int k = 0; k < 4; ++k) put(l[k], lo, hi);  // blue to magenta
        for (int k = 4; k > 0; --k) put(hi, lo, l[k]);  // magenta to red
        for (int k = 0; k < 4; ++k) put(hi, l[k], lo);  // red to yellow
        for (int k = 4; k > 0; --k) put(l[k], hi, lo);  // yellow to green
        for (int k = 0; k < 4; ++k) put(lo, hi, l[k]);  // green to cyan
        for (int k = 4; k > 0; --k) put(lo, l[k], hi);  // cyan to blue
    }
    while (i < 256) put(0, 0, 0);
    if (egaColours) {
        // 64 EGA colours: bits 2,1,0 are red, green, blue at 2/3, bits 5,4,3
        // the same at 1/3.
        for (int c = 0; c < 64; ++c) {
            dac_[c * 3] = uint8_t(((c >> 2) & 1) * 42 + ((c >> 5) & 1) * 21);
            dac_[c * 3 + 1] = uint8_t(((c >> 1) & 1) * 42 + ((c >> 4) & 1) * 21);
            dac_[c * 3 + 2] = uint8_t((c & 1) * 42 + ((c >> 3) & 1) * 21);
        }
    }
}

void Vga::setMode(const DisplayMode& mode, VideoMemory memory) {
    mode_ = mode;
    const RegisterSet* set = &kPacked256;
    if (mode.kind == DisplayKind::Text)
        set = &kText80x25;
    else if (mode.kind == DisplayKind::Planar)
        set = &kPlanar640x480;
    misc_ = set->misc;
    seq_ = set->seq;
    gc_ = set->gc;
    crtc_ = set->crtc;
    attr_ = set->attr;
    if (mode.kind == DisplayKind::Linear) crtc_[CrtcOffset::index] = uint8_t(mode.width / 8);
    seqIndex_ = gcIndex_ = crtcIndex_ = attrIndex_ = 0;
    attrData_ = false;
    paletteSource_ = true;
    latch_ = {};
    dacWrite_ = dacRead_ = dacComponent_ = 0;
    dacReading_ = false;
    pelMask_ = 0xFF;
    loadDefaultDac(mode.kind == DisplayKind::Text || mode.kind == DisplayKind::Planar);
    bank_ = 0;
    linearStart_ = 0;
    if (memory == VideoMemory::Clear) std::fill(vram_.begin(), vram_.end(), uint8_t(0));
}

void Vga::setDisplayStart(uint32_t pixel, uint32_t line) {
    switch (mode_.kind) {
    case DisplayKind::Linear: linearStart_ = (line * uint32_t(mode_.width) + pixel) & (kVideoMemory - 1); return;
    case DisplayKind::Chain4: {
        const uint32_t byte = line * crtc_[CrtcOffset::index] * 8u + pixel;
        const uint32_t start = byte >> 2;
        crtc_[CrtcStartHigh::index] = uint8_t(start >> 8);
        crtc_[CrtcStartLow::index] = uint8_t(start);
        attr_[AttrPanning::index] = uint8_t((byte & 3) * 2);
        return;
    }
    default: {
        const uint32_t start = line * crtc_[CrtcOffset::index] * 2u + pixel / 8;
        crtc_[CrtcStartHigh::index] = uint8_t(start >> 8);
        crtc_[CrtcStartLow::index] = uint8_t(start);
        attr_[AttrPanning::index] = uint8_t(pixel & 7);
        return;
    }
    }
}

void Vga::displayStart(uint32_t& pixel, uint32_t& line) const {
    const uint32_t start = (uint32_t(crtc_[CrtcStartHigh::index]) << 8) | crtc_[CrtcStartLow::index];
    uint32_t byte = 0, pitch = 1, perByte = 1;
    switch (mode_.kind) {
    case DisplayKind::Linear:
        byte = linearStart_;
        pitch = uint32_t(mode_.width);
        break;
    case DisplayKind::Chain4:
        byte = start * 4 + (attr_[AttrPanning::index] & AttrPanning::kPixels) / 2;
        pitch = crtc_[CrtcOffset::index] * 8u;
        break;
    default:
        byte = start;
        pitch = crtc_[CrtcOffset::index] * 2u;
        perByte = 8;
        break;
    }
    if (pitch == 0) pitch = 1;
    line = byte / pitch;
    pixel = (byte % pitch) * perByte + (perByte == 8 ? (attr_[AttrPanning::index] & AttrPanning::kPixels) : 0);
}

int Vga::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return -1;
    switch (mode_.kind) {
    case DisplayKind::Planar: {
        const uint32_t offset = uint32_t(y) * uint32_t(mode_.width / 8) + uint32_t(x) / 8;
        const unsigned bit = 7 - unsigned(x) % 8;
        int colour = 0;
        for (int p = 0; p < 4; ++p) colour |= ((planeByte(p, offset) >> bit) & 1) << p;
        return colour;
    }
    case DisplayKind::Chain4: return vram_[(uint32_t(y) * uint32_t(mode_.width) + uint32_t(x)) & 0xFFFF];
    case DisplayKind::Linear: return linearByte(uint32_t(y) * uint32_t(mode_.width) + uint32_t(x));
    default: return -1;
    }
}

void Vga::setPixel(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return;
    switch (mode_.kind) {
    case DisplayKind::Planar: {
        const uint32_t offset = uint32_t(y) * uint32_t(mode_.width / 8) + uint32_t(x) / 8;
        const uint8_t bit = uint8_t(0x80u >> (unsigned(x) % 8));
        for (int p = 0; p < 4; ++p) {
            const uint8_t old = planeByte(p, offset);
            setPlaneByte(p, offset, (colour & (1u << p)) ? (old | bit) : (old & ~bit));
        }
        return;
    }
    case DisplayKind::Chain4: vram_[(uint32_t(y) * uint32_t(mode_.width) + uint32_t(x)) & 0xFFFF] = colour; return;
    case DisplayKind::Linear: setLinearByte(uint32_t(y) * uint32_t(mode_.width) + uint32_t(x), colour); return;
    default: return;
    }
}

// --- display ------------------------------------------------------------------

uint8_t Vga::attributeToDac(uint8_t colour) const {
    const uint8_t palette = attr_[colour & (kAttrPaletteEntries - 1)];
    const uint8_t select = attr_[AttrColourSelect::index];
    uint8_t index = (attr_[AttrModeControl::index] & AttrModeControl::kP54Select)
                        ? uint8_t((palette & kAttrPaletteLow) | ((select & AttrColourSelect::kP54) << 4))
                        : uint8_t(palette & kSixBits);
    index |= uint8_t((select & AttrColourSelect::kP76) << 4);
    return index;
}

uint32_t Vga::dacRgb(uint8_t index) const {
    const uint8_t* e = &dac_[(index & pelMask_) * 3];
    return (expand6(e[0]) << 16) | (expand6(e[1]) << 8) | expand6(e[2]);
}

uint32_t Vga::paletteColour(int n) const {
    if (n < 0 || n > 15) return 0;
    if (mode_.kind == DisplayKind::Text || mode_.kind == DisplayKind::Planar) return dacRgb(attributeToDac(uint8_t(n)));
    return dacRgb(uint8_t(n));
}

void Vga::render(host::Frame& out, uint64_t micros, bool live) const {
    out.width = mode_.width;
    out.height = mode_.height;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    if (seq_[SeqClocking::index] & SeqClocking::kScreenOff) {
        std::fill(out.pixels.begin(), out.pixels.end(), 0u);
        return;
    }
    if (!paletteSource_) {
        // The CPU owns the palette: the display shows only the border colour.
        std::fill(out.pixels.begin(), out.pixels.end(), dacRgb(attr_[AttrOverscan::index]));
        return;
    }
    switch (mode_.kind) {
    case DisplayKind::Text: renderText(out, micros, live); break;
    case DisplayKind::Planar: renderPlanar(out); break;
    case DisplayKind::Chain4: renderChain4(out); break;
    case DisplayKind::Linear: renderLinear(out); break;
    }
}

void Vga::renderText(host::Frame& out, uint64_t micros, bool live) const {
    std::array<uint32_t, 16> colours;
    for (int c = 0; c < 16; ++c) colours[c] = dacRgb(attributeToDac(uint8_t(c)));
    const bool blink = attr_[AttrModeControl::index] & AttrModeControl::kBlink;
    const uint64_t frame = micros / kFrameMicros;
    const bool blinkedOff = live && blink && frame % (2 * kCursorBlinkFrames) >= kCursorBlinkFrames;
    const uint32_t start = ((uint32_t(crtc_[CrtcStartHigh::index]) << 8) | crtc_[CrtcStartLow::index]) * 2;
    const uint32_t pitch = crtc_[CrtcOffset::index] * 4u;
    const int columns = out.width / 8, rows = out.height / 16;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const uint32_t at = (start + uint32_t(row) * pitch + uint32_t(col) * 2) & (kTextBufferSize - 1);
            const uint8_t ch = memory_.read8(kTextBuffer + at);
            const uint8_t attribute = memory_.read8(kTextBuffer + ((at + 1) & (kTextBufferSize - 1)));
            // With blinking on, bit 7 blinks the character instead of
            // brightening the background.
            const uint32_t bg = colours[blink ? (attribute >> 4) & 7 : attribute >> 4];
            const uint32_t fg = blinkedOff && (attribute & 0x80) ? bg : colours[attribute & 0x0F];
            for (int i = 0; i < 16; ++i) {
                const uint8_t bits = fonts::kVga8x16[size_t(ch) * 16 + size_t(i)];
                uint32_t* dst = &out.pixels[size_t(row * 16 + i) * size_t(out.width) + size_t(col) * 8];
                for (int k = 0; k < 8; ++k) dst[k] = (bits & (0x80u >> k)) ? fg : bg;
            }
        }
    }

    // The hardware cursor: scan lines first..last of its cell in the cell's
    // foreground colour; none when switched off, when first > last or when
    // the location lies outside the screen.
    const uint8_t start0 = crtc_[CrtcCursorStart::index];
    const uint8_t first = start0 & CrtcCursorStart::kFirstLine,
                  last = crtc_[CrtcCursorEnd::index] & CrtcCursorEnd::kLastLine;
    if (!live || (start0 & CrtcCursorStart::kCursorOff) || first > last) return;
    if (frame % kCursorBlinkFrames >= kCursorBlinkFrames / 2) return;
    const uint32_t location = (uint32_t(crtc_[CrtcCursorHigh::index]) << 8) | crtc_[CrtcCursorLow::index];
    const uint32_t startCells = start / 2, pitchCells = pitch / 2;
    if (location < startCells || pitchCells == 0) return;
    const uint32_t row = (location - startCells) / pitchCells, col = (location - startCells) % pitchCells;
    if (row >= uint32_t(rows) || col >= uint32_t(columns)) return;
    const uint32_t at = (start + row * pitch + col * 2) & (kTextBufferSize - 1);
    const uint32_t fg = colours[memory_.read8(kTextBuffer + ((at + 1) & (kTextBufferSize - 1))) & 0x0F];
    for (int line = first; line <= std::min<int>(last, 15); ++line) {
        uint32_t* dst = &out.pixels[size_t(row * 16 + uint32_t(line)) * size_t(out.width) + size_t(col) * 8];
        std::fill(dst, dst + 8, fg);
    }
}

void Vga::renderPlanar(host::Frame& out) const {
    std::array<uint32_t, 16> colours;
    for (int c = 0; c < 16; ++c) colours[c] = dacRgb(attributeToDac(uint8_t(c)));
    const uint8_t enable = attr_[AttrPlaneEnable::index];
    const uint8_t planeMask[4] = {uint8_t(enable & 1 ? 0xFF : 0), uint8_t(enable & 2 ? 0xFF : 0),
                                  uint8_t(enable & 4 ? 0xFF : 0), uint8_t(enable & 8 ? 0xFF : 0)};
    const uint32_t start = (uint32_t(crtc_[CrtcStartHigh::index]) << 8) | crtc_[CrtcStartLow::index];
    const uint32_t pitch = crtc_[CrtcOffset::index] * 2u;
    const int pan = attr_[AttrPanning::index] & AttrPanning::kPixels;
    const int width = out.width;
    const int bytes = width / 8 + (pan ? 1 : 0);
    std::vector<uint8_t> line(size_t(bytes) * 8);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t address = start + uint32_t(y) * pitch;
        for (int i = 0; i < bytes; ++i) {
            const uint8_t* cell = &vram_[((address + uint32_t(i)) & 0xFFFF) << 2];
            const uint64_t v = kSpread[cell[0] & planeMask[0]] | (kSpread[cell[1] & planeMask[1]] << 1) |
                               (kSpread[cell[2] & planeMask[2]] << 2) | (kSpread[cell[3] & planeMask[3]] << 3);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&line[size_t(i) * 8], &v, 8);
            } else {
                for (int k = 0; k < 8; ++k) line[size_t(i) * 8 + size_t(k)] = uint8_t(v >> (8 * k));
            }
        }
        uint32_t* dst = &out.pixels[size_t(y) * size_t(width)];
        const uint8_t* src = line.data() + pan;
        for (int x = 0; x < width; ++x) dst[x] = colours[src[x]];
    }
}

void Vga::renderChain4(host::Frame& out) const {
    std::array<uint32_t, 256> colours;
    for (int c = 0; c < 256; ++c) colours[c] = dacRgb(uint8_t(c));
    const uint32_t start = ((uint32_t(crtc_[CrtcStartHigh::index]) << 8) | crtc_[CrtcStartLow::index]) * 4 +
                           (attr_[AttrPanning::index] & AttrPanning::kPixels) / 2;
    const uint32_t pitch = crtc_[CrtcOffset::index] * 8u;
    for (int y = 0; y < out.height; ++y) {
        const uint32_t address = start + uint32_t(y) * pitch;
        uint32_t* dst = &out.pixels[size_t(y) * size_t(out.width)];
        for (int x = 0; x < out.width; ++x) dst[x] = colours[vram_[(address + uint32_t(x)) & 0xFFFF]];
    }
}

void Vga::renderLinear(host::Frame& out) const {
    std::array<uint32_t, 256> colours;
    for (int c = 0; c < 256; ++c) colours[c] = dacRgb(uint8_t(c));
    for (int y = 0; y < out.height; ++y) {
        const uint32_t address = linearStart_ + uint32_t(y) * uint32_t(out.width);
        uint32_t* dst = &out.pixels[size_t(y) * size_t(out.width)];
        for (int x = 0; x < out.width; ++x) dst[x] = colours[vram_[(address + uint32_t(x)) & (kVideoMemory - 1)]];
    }
}

}  // namespace pc
