// The programmable interval timer (ports 40h-43h) and the BIOS time
// services (int 1Ah, the tick count at 046Ch), both run from the host clock.
//
// PIT clocks since midnight = host microseconds * 1193182 / 10^6; a BIOS tick
// is 65536 of them, and channel 0 counts from 65535 down to 0 within each
// tick, so the tick count and the channel 0 count always agree.
#pragma once

#include <array>
#include <cstdint>

#include "host/host.h"

namespace pc {

class Memory;
struct Registers;

class Timer {
public:
    static constexpr uint64_t kClockHz = 1193182;

    Timer(Memory& memory, host::Host& host);

    // 00h tick count (CX:DX) and midnight flag (AL, then cleared); 01h set
    // (ignored: the host clock rules); 02h real-time clock time in BCD.
    void interrupt(Registers& regs);

    // Ports 40h-43h.
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    // Pumps the host with Poll::Clock, then brings the tick count at 046Ch
    // and the midnight flag up to the host clock.
    void refresh();

    // Channel 2's period in PIT clocks (the speaker's divisor; 0 = 65536).
    uint32_t channel2Period() const { return periodOf(channels_[2]); }

private:
    struct Channel {
        uint16_t reload = 0;  // 0 = 65536
        uint8_t access = 3;   // 1 low byte, 2 high byte, 3 low then high
        uint8_t mode = 3;
        uint64_t base = 0;  // PIT clock at which the count was loaded
        bool latched = false;
        uint16_t latch = 0;
        bool readHigh = false;   // the next read gives the high byte
        bool writeHigh = false;  // the next write sets the high byte
        uint8_t pendingLow = 0;  // low byte waiting for its high byte
    };

    static uint32_t periodOf(const Channel& c) { return c.reload ? c.reload : 0x10000; }
    uint64_t sample();  // PIT clocks since midnight at the host clock now
    uint16_t count(const Channel& c, uint64_t clocks) const;
    void updateTicks(uint64_t clocks);

    Memory& memory_;
    host::Host& host_;
    std::array<Channel, 3> channels_{};
    uint64_t lastTicks_ = 0;
};

}  // namespace pc
