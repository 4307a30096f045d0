// The modelled PC: 1 MiB of memory, the VGA with its VBE BIOS, the video,
// keyboard, timer and mouse BIOS services, the speaker and DOS files.
//
// Programs talk to it the way DOS programs talked to a PC: software
// interrupts with a register block, port reads and writes, and memory reads
// and writes at linear addresses. No CPU is emulated; callers are native code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "host/host.h"
#include "pc/dos.h"
#include "pc/vga.h"

namespace pc {

// Register block of a real-mode software interrupt. Only the 16-bit registers
// the services use; byte halves through the helpers.
struct Registers {
    uint16_t ds = 0, es = 0, di = 0, si = 0, bp = 0, reserved = 0;
    uint16_t bx = 0, dx = 0, cx = 0, ax = 0;
    uint16_t flags = 0;  // kCarry, kZero as the service leaves them

    static constexpr uint16_t kCarry = 0x0001;
    static constexpr uint16_t kZero = 0x0040;

    uint8_t al() const { return ax & 0xFF; }
    uint8_t ah() const { return ax >> 8; }
    uint8_t bl() const { return bx & 0xFF; }
    uint8_t bh() const { return bx >> 8; }
    uint8_t cl() const { return cx & 0xFF; }
    uint8_t ch() const { return cx >> 8; }
    uint8_t dl() const { return dx & 0xFF; }
    uint8_t dh() const { return dx >> 8; }
    void setAl(uint8_t v) { ax = (ax & 0xFF00) | v; }
    void setAh(uint8_t v) { ax = (ax & 0x00FF) | (v << 8); }
    void setBl(uint8_t v) { bx = (bx & 0xFF00) | v; }
    void setBh(uint8_t v) { bx = (bx & 0x00FF) | (v << 8); }
    void setCl(uint8_t v) { cx = (cx & 0xFF00) | v; }
    void setCh(uint8_t v) { cx = (cx & 0x00FF) | (v << 8); }
    void setDl(uint8_t v) { dx = (dx & 0xFF00) | v; }
    void setDh(uint8_t v) { dx = (dx & 0x00FF) | (v << 8); }
};

// A far address: segment and offset; linear() = segment * 16 + offset.
struct FarPtr {
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
};

// A native routine that a real-mode service may call back (the mouse event
// handler). It receives the registers the service passes.
using FarProc = std::function<void(Registers&)>;

struct MachineOptions {
    bool vesa = true;   // false: a display adapter without a VBE BIOS
    bool mouse = true;  // false: no mouse driver answers the reset
    // Directory that DOS names without a drive resolve against.
    std::filesystem::path currentDirectory = std::filesystem::current_path();
};

// Powers on in text mode 03h with an empty keyboard buffer. The machine
// attaches itself to the host as its display and input (host.attach(this,
// this)) and detaches when it goes.
class Machine final : public host::FrameSource, public host::InputSink {
public:
    Machine(host::Host& host, MachineOptions options = {});
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- the program's side -------------------------------------------------

    // Software interrupt: 10h video, 16h keyboard, 1Ah time, 33h mouse.
    // Unknown services leave the registers as they were.
    void interrupt(uint8_t number, Registers& regs);

    // Port I/O: VGA (3C0h-3DAh), PIT (40h-43h), speaker gate (61h).
    uint8_t in8(uint16_t port);
    void out8(uint16_t port, uint8_t value);
    uint16_t in16(uint16_t port);  // low byte from port, high from port + 1
    // Low byte to port, high to port + 1.
    void out16(uint16_t port, uint16_t value) {
        if (port == vga::kSequencerIndex || port == vga::kGraphicsIndex || port == vga::kCrtcIndex) {
            ++*displayWrites_;
            vga_->outPair(port, uint8_t(value), uint8_t(value >> 8));
        } else {
            outBytes(port, value);
        }
    }

    // Memory at a linear address, wrapping at 1 MiB. A0000h-AFFFFh goes
    // through the VGA (planes, latches, write and read modes).
    uint8_t read8(uint32_t address) {
        const uint32_t window = (address & kAddressMask) - kWindowStart;
        return window < Vga::kBankSize ? vga_->readWindow(uint16_t(window)) : readMemory(address);
    }
    void write8(uint32_t address, uint8_t value) {
        const uint32_t window = (address & kAddressMask) - kWindowStart;
        if (window < Vga::kBankSize) {
            ++*displayWrites_;
            vga_->writeWindow(uint16_t(window), value);
        } else {
            writeMemory(address, value);
        }
    }
    uint16_t read16(uint32_t address);
    void write16(uint32_t address, uint16_t value);
    void readBlock(uint32_t address, void* out, size_t bytes);
    void writeBlock(uint32_t address, const void* in, size_t bytes);

    // Conventional memory for the real-mode access layer: a block of at least
    // `bytes`, paragraph aligned, below A0000h. Returns segment 0 when none is
    // left. free() takes the segment back.
    uint16_t allocConventional(size_t bytes);
    void freeConventional(uint16_t segment);

    // Registers a native routine so that a far pointer can name it (ES:DX of
    // int 33h function 0Ch). The pointer lies in the ROM area.
    FarPtr registerFarProc(FarProc proc);
    void unregisterFarProc(FarPtr where);

    // Interrupt flag. While interrupts are off, mouse events wait and the
    // handler runs when they come back on.
    void disableInterrupts();
    void enableInterrupts();
    bool interruptsEnabled() const;

    // DOS file services.
    Dos& dos();

    // The host, for the run time's pump-and-wait loops.
    host::Host& host();

    // --- inspection, for tests and tools (no side effects) ------------------

    // Current display mode: BIOS mode, or the VBE mode (100h and up) when
    // one is set; its size in pixels (text mode 03h: 640 x 400).
    uint16_t videoMode() const;
    int screenWidth() const;
    int screenHeight() const;
    // Colour number of pixel (y, x) of the current graphics mode: 0..15 in
    // planar modes, the palette index in 256-colour modes; -1 outside the
    // screen or in text mode. Reads video memory without the latches.
    int pixel(int y, int x) const;
    // Byte `offset` of plane 0..3 (planar modes).
    uint8_t planeByte(int plane, uint16_t offset) const;
    // Byte of the linear video memory (1 MiB) that VBE modes and mode 13h
    // use: VBE pixel (y, x) is videoByte(y * width + x).
    uint8_t videoByte(uint32_t offset) const;
    // Window A position of VBE function 05h, in 64 KiB units.
    uint16_t bank() const;

    // --- the host's side ----------------------------------------------------

    void renderFrame(host::Frame& out) const override;
    void renderCells(host::Frame& out) const override;
    std::optional<uint64_t> frameVersion() const override;
    uint32_t paletteColour(int n) const override;
    bool keystroke(uint16_t word) override;
    void mouse(int x, int y, unsigned buttons) override;
    void shiftFlags(uint8_t flags) override;
    int keysWaiting() const override;

    struct Impl;

private:
    static constexpr uint32_t kAddressMask = 0xFFFFF;
    static constexpr uint32_t kWindowStart = 0xA0000;

    uint8_t readMemory(uint32_t address);
    void writeMemory(uint32_t address, uint8_t value);
    void outBytes(uint16_t port, uint16_t value);

    std::unique_ptr<Impl> impl_;
    Vga* vga_;  // impl_'s VGA, for window A and the register files
    // Counts what the program did that can change a graphics screen: writes
    // to window A and the VGA ports, and video BIOS calls.
    uint64_t* displayWrites_;
};

}  // namespace pc
