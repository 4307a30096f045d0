#include "terminal/timing.h"

#include <algorithm>
#include <cmath>

#include "pc/vga_registers.h"

namespace terminal {

namespace {
constexpr uint64_t kDayMicros = 86400ull * 1000000;
// Longest a status-bit wait may take: several frames of a 60 Hz display.
constexpr uint64_t kStatusWaitMicros = 100000;
}  // namespace

bool Timing::ISSOUND(std::optional<bool> lOn) {
    bool old = soundOn_;
    if (lOn) soundOn_ = *lOn;
    return old;
}

uint32_t Timing::NRANDOM(uint32_t nLimit) {
    randomSeed_ = randomSeed_ * 214013u + 2531011u;
    uint32_t r = (randomSeed_ >> 16) & 0x7FFF;
    return nLimit == 0 ? 0 : r % nLimit;
}

void Timing::TICKDELAY(int64_t nUnits) {
    if (nUnits > 0) fineDelay(uint32_t(std::min<int64_t>(nUnits, 0xFFFFFFFF)));
}

uint32_t Timing::fineTicks() {
    pc::Registers r;
    r.ax = 0x0000;
    r = rm_.realModeInterrupt(0x1A, r);
    uint32_t ticks = (uint32_t(r.cx) << 16) | r.dx;
    outByte(0x43, 0x00);  // latch channel 0
    outByte(0x43, 0x01);
    (void)inByte(0x40);  // low byte of the count
    uint8_t high = inByte(0x40);
    return ticks * 256u + uint32_t((256 - high) % 256);
}

void Timing::fineDelay(uint32_t units) { waitMicros(uint64_t(std::llround(double(units) * kMicrosPerFineUnit))); }

void Timing::waitMicros(uint64_t micros) {
    if (micros == 0) return;
    host::Host& host = rm_.machine().host();
    uint64_t last = host.microsSinceMidnight();
    uint64_t elapsed = 0;
    while (elapsed < micros) {
        host.wait(micros - elapsed);
        uint64_t now = host.microsSinceMidnight();
        elapsed += (now + kDayMicros - last) % kDayMicros;  // across midnight too
        last = now;
    }
}

int Timing::keyWaiting() {
    pc::Registers r;
    r.ax = 0x0100;
    r = rm_.realModeInterrupt(0x16, r);
    return (r.flags & pc::Registers::kZero) ? 0 : 1;
}

uint16_t Timing::readKey() {
    pc::Registers r;  // function 00h waits for a key
    r.ax = 0x0000;
    r = rm_.realModeInterrupt(0x16, r);
    return r.ax;
}

void Timing::waitStatus(uint16_t port, uint8_t mask, uint8_t want) {
    host::Host& host = rm_.machine().host();
    uint64_t last = host.microsSinceMidnight();
    uint64_t elapsed = 0;
    while ((inByte(port) & mask) != want && elapsed < kStatusWaitMicros) {
        if (port != pc::vga::kInputStatus1) host.pump(host::Poll::Retrace);  // 3DAh pumps by itself
        uint64_t now = host.microsSinceMidnight();
        elapsed += (now + kDayMicros - last) % kDayMicros;
        last = now;
    }
}

void Timing::waitRetraceEnd() {
    using pc::vga::InputStatus1;
    waitStatus(pc::vga::kInputStatus1, InputStatus1::kVerticalRetrace, InputStatus1::kVerticalRetrace);
    waitStatus(pc::vga::kInputStatus1, InputStatus1::kVerticalRetrace, 0x00);
}

uint16_t maxUnsigned(uint16_t a, uint16_t b) { return a > b ? a : b; }
uint16_t minUnsigned(uint16_t a, uint16_t b) { return a < b ? a : b; }

void twoDecimalDigits(char* buffer, uint8_t value) {
    buffer[0] = char('0' + (value / 10) % 10);
    buffer[1] = char('0' + value % 10);
}

void twoNibbleDigits(char* buffer, uint8_t value) {
    buffer[0] = char('0' + (value >> 4));
    buffer[1] = char('0' + (value & 0x0F));
}

}  // namespace terminal
