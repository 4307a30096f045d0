// Real-mode access layer: how the graphics terminal reaches the PC's memory,
// BIOS, VBE, mouse driver and DOS. The program runs as a real-mode program,
// so these are the plain operations; a pointer is an object that reads and
// writes the machine's memory inside its limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "pc/machine.h"

namespace terminal {

// A window onto the machine's memory: `limit` bytes from a linear address.
// Accesses at or past the limit read 0 and write nothing.
class RealPointer {
public:
    RealPointer() = default;
    RealPointer(pc::Machine* machine, uint32_t linear, uint32_t limit)
        : machine_(machine), linear_(linear), limit_(limit) {}

    bool isNull() const { return machine_ == nullptr; }
    explicit operator bool() const { return !isNull(); }
    uint32_t linear() const { return linear_; }
    uint32_t limit() const { return limit_; }

    uint8_t read8(uint32_t offset) const { return machine_ && offset < limit_ ? machine_->read8(linear_ + offset) : 0; }
    void write8(uint32_t offset, uint8_t value) const {
        if (machine_ && offset < limit_) machine_->write8(linear_ + offset, value);
    }
    uint16_t read16(uint32_t offset) const { return uint16_t(read8(offset) | (read8(offset + 1) << 8)); }
    void write16(uint32_t offset, uint16_t value) const {
        write8(offset, uint8_t(value));
        write8(offset + 1, uint8_t(value >> 8));
    }
    // Block moves, cut at the limit; return the bytes moved.
    size_t read(uint32_t offset, std::span<uint8_t> out) const;
    size_t write(uint32_t offset, std::span<const uint8_t> in) const;
    // The NUL-terminated string at `offset`, at most up to the limit.
    std::string readString(uint32_t offset = 0) const;

private:
    pc::Machine* machine_ = nullptr;
    uint32_t linear_ = 0;
    uint32_t limit_ = 0;
};

struct RealAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;
};

// A block of conventional memory: a pointer the program uses and the
// block's real-mode segment. A null pointer when the allocation failed.
struct ConventionalBlock {
    RealPointer pointer;
    uint16_t segment = 0;
};

class RealMode {
public:
    explicit RealMode(pc::Machine& machine) : machine_(machine) {}

    // Always false: the program runs as a real-mode program on the modelled PC.
    bool isProtectedMode() const { return false; }

    // `bytes` rounded up to 16; a null pointer when no memory is left.
    ConventionalBlock allocConventional(size_t bytes);
    void freeConventional(ConventionalBlock& block);

    // Pointer to real-mode memory at segment:offset, normalised to
    // segment + offset div 16 and offset mod 16. Limit 0 means 64 KB.
    RealPointer realModePointer(uint16_t offset, uint16_t segment, uint32_t limit = 0);
    // Segment and offset of a conventional-memory block.
    RealAddress realModeAddress(const RealPointer& pointer) const;
    // Issues a real-mode software interrupt; returns the registers as the
    // service left them.
    pc::Registers realModeInterrupt(uint8_t number, pc::Registers registers);

    pc::Machine& machine() { return machine_; }
    pc::Dos& dos() { return machine_.dos(); }

private:
    pc::Machine& machine_;
};

// Interrupts off for a scope; the previous state comes back at the end.
class InterruptsOff {
public:
    explicit InterruptsOff(pc::Machine& machine) : machine_(machine), wasEnabled_(machine.interruptsEnabled()) {
        if (wasEnabled_) machine_.disableInterrupts();
    }
    ~InterruptsOff() {
        if (wasEnabled_) machine_.enableInterrupts();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    pc::Machine& machine_;
    bool wasEnabled_;
};

}  // namespace terminal
