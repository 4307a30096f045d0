// The PC's 1 MiB address space as plain bytes, and the conventional memory
// allocator of the real-mode access layer.
//
// Addresses wrap at 1 MiB. The ROM (F0000h-FFFFFh) ignores writes. The VGA
// window A0000h-AFFFFh is backed here too, but the machine sends those
// addresses to the VGA instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace pc {

class Memory {
public:
    static constexpr uint32_t kSize = 0x100000;
    static constexpr uint32_t kMask = kSize - 1;
    static constexpr uint32_t kRomStart = 0xF0000;

    Memory();

    uint8_t read8(uint32_t address) const { return bytes_[address & kMask]; }
    void write8(uint32_t address, uint8_t value) {
        address &= kMask;
        if (address < kRomStart) bytes_[address] = value;
    }
    uint16_t read16(uint32_t address) const { return uint16_t(read8(address) | (read8(address + 1) << 8)); }
    void write16(uint32_t address, uint16_t value) {
        write8(address, uint8_t(value));
        write8(address + 1, uint8_t(value >> 8));
    }
    uint32_t read32(uint32_t address) const { return read16(address) | (uint32_t(read16(address + 2)) << 16); }
    void write32(uint32_t address, uint32_t value) {
        write16(address, uint16_t(value));
        write16(address + 2, uint16_t(value >> 16));
    }

    // Bulk copies, wrapping at 1 MiB; write() skips the ROM.
    void read(uint32_t address, void* out, size_t bytes) const;
    void write(uint32_t address, const void* in, size_t bytes);
    // Writes into the ROM: only for building it.
    void loadRom(uint32_t address, const void* in, size_t bytes);

    // Paragraph-aligned blocks between 1000h:0000 and A000h:0000. Returns the
    // block's segment, or 0 when no gap is large enough.
    uint16_t allocConventional(size_t bytes);
    // Takes a block back; a segment that names no block is ignored.
    void freeConventional(uint16_t segment);

    static constexpr uint16_t kFirstFreeSegment = 0x1000;
    static constexpr uint16_t kEndSegment = 0xA000;

private:
    std::vector<uint8_t> bytes_;
    std::map<uint16_t, uint32_t> blocks_;  // segment -> paragraphs
};

}  // namespace pc
