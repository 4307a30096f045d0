// BIOS time, the PIT and the speaker, all from the host clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/null_host.h"
#include "tests/pc/machine_fixture.h"

namespace pc::testing {
namespace {

constexpr uint64_t kDay = test_support::NullHost::kDayMicros;

// INT 1Ah with default registers returns the BIOS tick count in CX:DX, with the high word in CX.
uint32_t ticksOf(Machine& m) {
    Registers r;
    m.interrupt(0x1A, r);
    return (uint32_t(r.cx) << 16) | r.dx;
}

TEST(Timer, TickCountIsHostTimeInBiosTicks) {
    for (uint64_t micros : {uint64_t(0), uint64_t(54925), uint64_t(3600) * 1000000, kDay - 1000}) {
        test_support::NullHost host(micros, 100);
        Machine m(host);
        // The PIT runs at 1193182 Hz, and a tick is 65536 of its clocks. The host clock moves one
        // 100 µs step before the read. Example: 54925 µs becomes 55025 µs, and 55025 * 1193182 /
        // 65536000000 = 1.0018, so 1 tick.
        const uint64_t expect = (micros + 100) * 1193182 / (65536ull * 1000000);  // one pump first
        EXPECT_EQ(ticksOf(m), expect) << micros;
        // Reading the data area's count brings it up to date the same way.
        uint32_t bda = 0;
        m.readBlock(0x46C, &bda, 4);
        // The count at 0000:046Ch is read after a second step, so 200 µs are added.
        EXPECT_EQ(bda, (micros + 200) * 1193182 / (65536ull * 1000000)) << micros;
    }
}

TEST(Timer, MidnightFlagIsReportedOnce) {
    test_support::NullHost host(kDay - 1000, 100);
    Machine m(host);
    Registers r;
    m.interrupt(0x1A, r);
    EXPECT_EQ(r.al(), 0);
    // Moving 5000 µs on from 1000 µs before midnight crosses it. The next read reports AL 1 with
    // the count back at 0, and the read after that reports AL 0 again.
    host.advance(5000);
    m.interrupt(0x1A, r);
    EXPECT_EQ(r.al(), 1);
    EXPECT_EQ((uint32_t(r.cx) << 16) | r.dx, 0u);
    m.interrupt(0x1A, r);
    EXPECT_EQ(r.al(), 0);
}

TEST(Timer, FineTimeFromTicksAndLatchedCountNeverRunsBackwards) {
    for (uint64_t step : {7ull, 100ull, 3001ull, 40000ull}) {
        test_support::NullHost host(12ull * 3600 * 1000000, step);
        Machine m(host);
        uint64_t previous = 0;
        for (int i = 0; i < 20000; ++i) {
            const uint64_t ticks = ticksOf(m);
            // Command 00h latches channel 0; its count is then read low byte first.
            m.out8(0x43, 0x00);
            m.out8(0x43, 0x01);  // a second latch before the read is ignored
            m.in8(0x40);
            const uint8_t high = m.in8(0x40);
            // The channel counts down, so 256 - high rises from 1 to 256 through a tick. Added to
            // ticks * 256, it must never fall, whatever the host step.
            const uint64_t fine = ticks * 256 + (256 - high);
            ASSERT_GE(fine, previous) << "step " << step << " read " << i;
            previous = fine;
        }
    }
}

TEST(Timer, LatchedCountRunsDownWithinTheTick) {
    test_support::NullHost host(0, 0);
    Machine m(host);
    for (uint64_t micros : {0ull, 1000ull, 54000ull}) {
        host.setTime(micros);
        m.out8(0x43, 0x00);
        const uint8_t low = m.in8(0x40);
        const uint8_t high = m.in8(0x40);
        // With the clock fixed (step 0), 1000 µs is 1193 clocks, so the latched count is 65535 -
        // 1193 = 64342.
        const uint64_t clocks = micros * 1193182 / 1000000;
        EXPECT_EQ((high << 8) | low, 65535 - clocks % 65536) << micros;
    }
}

TEST(Speaker, PlaysChannel2WhileBothGateBitsAreSet) {
    test_support::NullHost host;
    Machine m(host);
    // Control word B6h selects channel 2, low byte then high byte, square wave. The divisor 1193
    // gives 1193182 / 1193 = 1000 Hz.
    m.out8(0x43, 0xB6);
    m.out8(0x42, 1193 & 0xFF);
    m.out8(0x42, 1193 >> 8);
    EXPECT_EQ(host.lastTone, 0u);
    // Port 61h bit 0 gates channel 2 and bit 1 connects the speaker; the tone needs both.
    m.out8(0x61, uint8_t(m.in8(0x61) | 0x01));
    EXPECT_EQ(host.lastTone, 0u) << "gate alone is silent";
    m.out8(0x61, uint8_t(m.in8(0x61) | 0x03));
    EXPECT_EQ(host.lastTone, 1000u);
    m.out8(0x42, 0x52);  // 2386 -> 500 Hz, loaded with the high byte
    EXPECT_EQ(host.lastTone, 1000u);
    // Only the high byte completes the load; 0952h = 2386 gives 500 Hz.
    m.out8(0x42, 0x09);
    EXPECT_EQ(host.lastTone, 500u);
    m.out8(0x61, uint8_t(m.in8(0x61) & ~0x03));
    EXPECT_EQ(host.lastTone, 0u);
}

}  // namespace
}  // namespace pc::testing
