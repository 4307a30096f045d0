#include "pc/timer.h"

#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {

namespace {

uint8_t bcd(unsigned v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

}  // namespace

Timer::Timer(Memory& memory, host::Host& host) : memory_(memory), host_(host) {
    const uint64_t clocks = sample();
    lastTicks_ = clocks >> 16;
    memory_.write32(layout::kTickCount, uint32_t(lastTicks_));
    memory_.write8(layout::kMidnight, 0);
}

uint64_t Timer::sample() { return host_.microsSinceMidnight() * kClockHz / 1000000; }

void Timer::updateTicks(uint64_t clocks) {
    const uint64_t ticks = clocks >> 16;
    if (ticks < lastTicks_) memory_.write8(layout::kMidnight, 1);
    lastTicks_ = ticks;
    memory_.write32(layout::kTickCount, uint32_t(ticks));
}

void Timer::refresh() {
    host_.pump(host::Poll::Clock);
    updateTicks(sample());
}

uint16_t Timer::count(const Channel& c, uint64_t clocks) const {
    const uint64_t period = periodOf(c);
    const uint64_t elapsed = clocks >= c.base ? clocks - c.base : clocks;
    return uint16_t(period - 1 - elapsed % period);
}

void Timer::interrupt(Registers& r) {
    switch (r.ah()) {
    case 0x00: {
        refresh();
        const uint32_t ticks = memory_.read32(layout::kTickCount);
        r.cx = uint16_t(ticks >> 16);
        r.dx = uint16_t(ticks);
        r.setAl(memory_.read8(layout::kMidnight));
        memory_.write8(layout::kMidnight, 0);
        break;
    }
    case 0x02: {
        refresh();
        const uint64_t seconds = host_.microsSinceMidnight() / 1000000;
        r.setCh(bcd(unsigned(seconds / 3600)));
        r.setCl(bcd(unsigned(seconds / 60 % 60)));
        r.setDh(bcd(unsigned(seconds % 60)));
        r.setDl(0);
        r.flags &= uint16_t(~Registers::kCarry);
        break;
    }
    default: break;
    }
}

uint8_t Timer::in(uint16_t port) {
    if (port < 0x40 || port > 0x42) return 0xFF;
    Channel& c = channels_[port - 0x40];
    uint16_t value;
    if (c.latched) {
        value = c.latch;
    } else {
        // A live read: the clock moves on after it, like the latch command.
        value = count(c, sample());
        host_.pump(host::Poll::Clock);
    }
    uint8_t byte;
    switch (c.access) {
    case 1:
        byte = uint8_t(value);
        c.latched = false;
        break;
    case 2:
        byte = uint8_t(value >> 8);
        c.latched = false;
        break;
    default:
        byte = c.readHigh ? uint8_t(value >> 8) : uint8_t(value);
        if (c.readHigh) c.latched = false;
        c.readHigh = !c.readHigh;
        break;
    }
    return byte;
}

void Timer::out(uint16_t port, uint8_t value) {
    if (port == 0x43) {
        const unsigned select = value >> 6;
        if (select == 3) {
            // Read-back: bit 5 clear latches the counts of the channels in bits 1-3.
            if (value & 0x20) return;
            const uint64_t clocks = sample();
            for (unsigned n = 0; n < 3; ++n) {
                Channel& c = channels_[n];
                if (!(value & (2u << n)) || c.latched) continue;
                c.latched = true;
                c.latch = count(c, clocks);
                c.readHigh = false;
            }
            host_.pump(host::Poll::Clock);
            return;
        }
        Channel& c = channels_[select];
        const unsigned access = (value >> 4) & 3;
        if (access == 0) {
            // Latch: the clock is read, then the host runs, so a tick count
            // read just before still agrees with this count.
            if (!c.latched) {
                c.latched = true;
                c.latch = count(c, sample());
                c.readHigh = false;
            }
            host_.pump(host::Poll::Clock);
            return;
        }
        c.access = uint8_t(access);
        c.mode = (value >> 1) & 7;
        c.latched = false;
        c.readHigh = false;
        c.writeHigh = false;
        return;
    }
    if (port < 0x40 || port > 0x42) return;
    Channel& c = channels_[port - 0x40];
    switch (c.access) {
    case 1: c.reload = uint16_t((c.reload & 0xFF00) | value); break;
    case 2: c.reload = uint16_t((c.reload & 0x00FF) | (value << 8)); break;
    default:
        // The count loads with the high byte.
        c.writeHigh = !c.writeHigh;
        if (c.writeHigh) {
            c.pendingLow = value;
            return;
        }
        c.reload = uint16_t(c.pendingLow | (value << 8));
        break;
    }
    c.base = sample();
}

}  // namespace pc
