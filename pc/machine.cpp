#include "pc/machine.h"

#include <algorithm>
#include <map>
#include <utility>

#include "pc/bus.h"
#include "pc/keyboard.h"
#include "pc/layout.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/timer.h"
#include "pc/vga.h"
#include "pc/video_bios.h"

namespace pc {

namespace {

constexpr uint32_t kWindowStart = 0xA0000;
constexpr uint32_t kWindowEnd = 0xB0000;

bool inWindow(uint32_t address) { return address >= kWindowStart && address < kWindowEnd; }

// True when [address, address + bytes) covers the low byte of the tick count.
bool coversTicks(uint32_t address, size_t bytes) {
    const uint32_t ticks = layout::kTickCount;
    return bytes > 0 && (ticks - address) % Memory::kSize < bytes;
}

}  // namespace

struct Machine::Impl final : Bus {
    Impl(host::Host& h, MachineOptions o)
        : host(h),
          options(std::move(o)),
          vga(memory),
          video(memory, vga, *this, options.vesa),
          keyboard(memory, host),
          timer(memory, host),
          speaker(host),
          mouse(options.mouse),
          dos(options.currentDirectory) {
        using namespace layout;
        memory.write16(kEquipment, 0x0022);  // coprocessor, 80 x 25 colour
        memory.write16(kMemorySize, 640);
        // Vectors of the services answer in the ROM, so they are not null.
        const uint8_t iret = 0xCF;
        uint16_t stub = kServiceStubs;
        for (uint8_t n : {0x10, 0x11, 0x12, 0x16, 0x1A, 0x33}) {
            if (n == 0x33 && !options.mouse) continue;
            memory.loadRom(linear(kRomSegment, stub), &iret, 1);
            memory.write16(vector(n), stub);
            memory.write16(vector(n) + 2, kRomSegment);
            ++stub;
        }
    }

    uint8_t busRead(uint32_t address) override { return read8(address); }
    void busWrite(uint32_t address, uint8_t value) override { write8(address, value); }

    uint8_t read8(uint32_t address) {
        address &= Memory::kMask;
        if (inWindow(address)) return vga.readWindow(uint16_t(address - kWindowStart));
        if (address == layout::kTickCount) timer.refresh();
        return memory.read8(address);
    }

    void write8(uint32_t address, uint8_t value) {
        address &= Memory::kMask;
        if (inWindow(address)) {
            ++displayWrites;
            vga.writeWindow(uint16_t(address - kWindowStart), value);
        } else {
            memory.write8(address, value);
        }
    }

    // Splits [address, address + bytes) at the VGA window's edges and at the
    // 1 MiB wrap; calls run(inWindow, address, done, length) for each piece.
    template <class Run>
    static void splitRuns(uint32_t address, size_t bytes, Run run) {
        size_t done = 0;
        while (done < bytes) {
            address &= Memory::kMask;
            const bool window = inWindow(address);
            const uint32_t limit = window ? kWindowEnd : address < kWindowStart ? kWindowStart : Memory::kSize;
            const size_t length = std::min<size_t>(bytes - done, limit - address);
            run(window, address, done, length);
            done += length;
            address += uint32_t(length);
        }
    }

    void readBlock(uint32_t address, uint8_t* out, size_t bytes) {
        if (coversTicks(address, bytes)) timer.refresh();
        splitRuns(address, bytes, [&](bool window, uint32_t at, size_t done, size_t length) {
            if (window)
                vga.readWindow(uint16_t(at - kWindowStart), out + done, length);
            else
                memory.read(at, out + done, length);
        });
    }

    void writeBlock(uint32_t address, const uint8_t* in, size_t bytes) {
        splitRuns(address, bytes, [&](bool window, uint32_t at, size_t done, size_t length) {
            if (window) {
                ++displayWrites;
                vga.writeWindow(uint16_t(at - kWindowStart), in + done, length);
            } else {
                memory.write(at, in + done, length);
            }
        });
    }

    uint8_t in8(uint16_t port) {
        switch (port) {
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43: return timer.in(port);
        case 0x61: return speaker.in();
        case vga::kInputStatus1: host.pump(host::Poll::Retrace); return vga.inputStatus(host.microsSinceMidnight());
        default:
            if ((port >= vga::kAttributePort && port <= vga::kGraphicsData) || port == vga::kCrtcIndex ||
                port == vga::kCrtcData)
                return vga.in(port);
            return 0xFF;
        }
    }

    void out8(uint16_t port, uint8_t value) {
        switch (port) {
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            timer.out(port, value);
            speaker.setPeriod(timer.channel2Period());
            return;
        case 0x61: speaker.out(value); return;
        default:
            if ((port >= vga::kAttributePort && port <= vga::kGraphicsData) || port == vga::kCrtcIndex ||
                port == vga::kCrtcData || port == vga::kInputStatus1) {
                ++displayWrites;
                vga.out(port, value);
            }
            return;
        }
    }

    // Runs the mouse handler for every event that is due, unless interrupts
    // are off or a handler is running (its events wait for it to return).
    void deliverMouse() {
        FarPtr where{};
        Registers regs;
        while (interrupts && !inHandler && mouse.nextCall(where, regs)) {
            const auto it = farProcs.find(where.linear());
            if (it == farProcs.end()) continue;
            FarProc proc = it->second;  // the handler may unregister itself
            struct Guard {
                Impl& impl;
                bool savedInterrupts;
                ~Guard() {
                    impl.inHandler = false;
                    impl.interrupts = savedInterrupts;
                }
            } guard{*this, interrupts};
            inHandler = true;
            proc(regs);
        }
    }

    host::Host& host;
    MachineOptions options;
    Memory memory;
    Vga vga;
    VideoBios video;
    Keyboard keyboard;
    Timer timer;
    Speaker speaker;
    MouseDriver mouse;
    Dos dos;
    std::map<uint32_t, FarProc> farProcs;  // by linear address
    bool interrupts = true;
    bool inHandler = false;
    uint64_t displayWrites = 0;
};

Machine::Machine(host::Host& host, MachineOptions options)
    : impl_(std::make_unique<Impl>(host, std::move(options))),
      vga_(&impl_->vga),
      displayWrites_(&impl_->displayWrites) {
    host.attach(this, this);
}

Machine::~Machine() { impl_->host.attach(nullptr, nullptr); }

void Machine::interrupt(uint8_t number, Registers& regs) {
    switch (number) {
    case 0x10:
        ++impl_->displayWrites;
        impl_->video.interrupt(regs);
        break;
    case 0x11: regs.ax = impl_->memory.read16(layout::kEquipment); break;
    case 0x12: regs.ax = impl_->memory.read16(layout::kMemorySize); break;
    case 0x16: impl_->keyboard.interrupt(regs); break;
    case 0x1A: impl_->timer.interrupt(regs); break;
    case 0x33: impl_->mouse.interrupt(regs, impl_->vga.mode().width, impl_->vga.mode().height); break;
    default: break;
    }
}

uint8_t Machine::in8(uint16_t port) { return impl_->in8(port); }
void Machine::out8(uint16_t port, uint8_t value) { impl_->out8(port, value); }

uint16_t Machine::in16(uint16_t port) {
    const uint8_t low = impl_->in8(port);
    return uint16_t(low | (impl_->in8(uint16_t(port + 1)) << 8));
}

void Machine::outBytes(uint16_t port, uint16_t value) {
    impl_->out8(port, uint8_t(value));
    impl_->out8(uint16_t(port + 1), uint8_t(value >> 8));
}

uint8_t Machine::readMemory(uint32_t address) { return impl_->read8(address); }
void Machine::writeMemory(uint32_t address, uint8_t value) { impl_->write8(address, value); }

uint16_t Machine::read16(uint32_t address) {
    uint8_t bytes[2];
    impl_->readBlock(address, bytes, 2);
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

void Machine::write16(uint32_t address, uint16_t value) {
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    impl_->writeBlock(address, bytes, 2);
}

void Machine::readBlock(uint32_t address, void* out, size_t bytes) {
    impl_->readBlock(address, static_cast<uint8_t*>(out), bytes);
}

void Machine::writeBlock(uint32_t address, const void* in, size_t bytes) {
    impl_->writeBlock(address, static_cast<const uint8_t*>(in), bytes);
}

uint16_t Machine::allocConventional(size_t bytes) { return impl_->memory.allocConventional(bytes); }
void Machine::freeConventional(uint16_t segment) { impl_->memory.freeConventional(segment); }

FarPtr Machine::registerFarProc(FarProc proc) {
    for (uint16_t slot = 0; slot < layout::kFarProcSlots; ++slot) {
        const FarPtr where{layout::kRomSegment, uint16_t(layout::kFarProcs + slot * 4)};
        if (impl_->farProcs.contains(where.linear())) continue;
        impl_->farProcs.emplace(where.linear(), std::move(proc));
        return where;
    }
    return {};
}

void Machine::unregisterFarProc(FarPtr where) { impl_->farProcs.erase(where.linear()); }

void Machine::disableInterrupts() { impl_->interrupts = false; }

void Machine::enableInterrupts() {
    impl_->interrupts = true;
    impl_->deliverMouse();
}

bool Machine::interruptsEnabled() const { return impl_->interrupts; }

Dos& Machine::dos() { return impl_->dos; }
host::Host& Machine::host() { return impl_->host; }

uint16_t Machine::videoMode() const { return impl_->video.currentMode(); }
int Machine::screenWidth() const { return impl_->vga.mode().width; }
int Machine::screenHeight() const { return impl_->vga.mode().height; }
int Machine::pixel(int y, int x) const { return impl_->vga.pixel(x, y); }
uint8_t Machine::planeByte(int plane, uint16_t offset) const { return impl_->vga.planeByte(plane, offset); }
uint8_t Machine::videoByte(uint32_t offset) const { return impl_->vga.linearByte(offset); }
uint16_t Machine::bank() const { return impl_->vga.bank(); }

void Machine::renderFrame(host::Frame& out) const { impl_->vga.render(out, impl_->host.microsSinceMidnight()); }
void Machine::renderCells(host::Frame& out) const { impl_->vga.render(out, 0, false); }

std::optional<uint64_t> Machine::frameVersion() const {
    // A text screen's cursor blinks with time: it is rendered every time.
    if (impl_->vga.mode().kind == DisplayKind::Text) return std::nullopt;
    return impl_->displayWrites;
}
uint32_t Machine::paletteColour(int n) const { return impl_->vga.paletteColour(n); }
bool Machine::keystroke(uint16_t word) { return impl_->keyboard.store(word); }

void Machine::mouse(int x, int y, unsigned buttons) {
    impl_->mouse.hostEvent(x, y, buttons);
    impl_->deliverMouse();
}

void Machine::shiftFlags(uint8_t flags) {
    const uint8_t locks = impl_->memory.read8(layout::kShiftFlags) & 0xF0;
    impl_->memory.write8(layout::kShiftFlags, uint8_t(locks | (flags & 0x0F)));
}

int Machine::keysWaiting() const { return impl_->keyboard.waiting(); }

}  // namespace pc
