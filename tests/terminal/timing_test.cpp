#include <gtest/gtest.h>

#include "support/null_host.h"
#include "terminal/callables.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

TEST(Random, FixedSequenceFromSeedOne) {
    Rig rig;
    EXPECT_EQ(callFunction(rig.gt, "NRANDOM", {32768})->number(), 41);
    EXPECT_EQ(callFunction(rig.gt, "NRANDOM", {32768})->number(), 18467);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rig.gt.NRANDOM(1), 0u);
    EXPECT_EQ(rig.gt.NRANDOM(0), 0u);  // no division by zero
    for (int i = 0; i < 100; ++i) EXPECT_LT(rig.gt.NRANDOM(8), 8u);
}

TEST(Sound, SwitchReportsThePreviousState) {
    Rig rig;
    EXPECT_TRUE(callFunction(rig.gt, "ISSOUND", {})->logical());
    EXPECT_TRUE(callFunction(rig.gt, "ISSOUND", {false})->logical());
    EXPECT_FALSE(callFunction(rig.gt, "ISSOUND", {})->logical());
    EXPECT_FALSE(callFunction(rig.gt, "ISSOUND", {true, 1})->logical());  // two arguments: only reports
    EXPECT_FALSE(rig.gt.ISSOUND());
}

TEST(Delay, WaitsItsTimeInHostTimeAcrossMidnight) {
    constexpr uint64_t kDay = test_support::NullHost::kDayMicros;
    constexpr uint64_t kTick = 54925;  // one BIOS tick in microseconds
    struct Case {
        uint64_t start;
        int64_t units;
        uint64_t minimum, maximum;
    };
    for (Case c : {Case{12ull * 3600 * 1000000, 256, kTick, kTick + 1000}, Case{kDay - 20000, 256, kTick, kTick + 1000},
                   Case{kDay - 100, 2560, 10 * kTick, 10 * kTick + 1000}, Case{5000, 0, 0, 0}, Case{5000, -3, 0, 0}}) {
        Rig rig;
        rig.nullHost.setTime(c.start);
        callFunction(rig.gt, "TICKDELAY", {c.units});
        uint64_t elapsed = (rig.nullHost.microsSinceMidnight() + kDay - c.start) % kDay;
        EXPECT_GE(elapsed, c.minimum) << c.start << " " << c.units;
        EXPECT_LE(elapsed, c.maximum) << c.start << " " << c.units;
    }
}

TEST(Delay, FineTicksCountTwoHundredFiftySixPerTick) {
    Rig rig;
    uint32_t before = rig.gt.timing().fineTicks();
    rig.nullHost.advance(10 * 54925);
    uint32_t after = rig.gt.timing().fineTicks();
    EXPECT_NEAR(double(after - before), 2560.0, 12.0);
}

TEST(Digits, TwoDigitConversions) {
    struct Case {
        uint8_t value;
        const char* decimal;
        const char* nibbles;
    };
    for (Case c : {Case{5, "05", "05"}, Case{123, "23", "7;"}, Case{0xAB, "71", ":;"}, Case{255, "55", "??"}}) {
        char d[2], n[2];
        twoDecimalDigits(d, c.value);
        twoNibbleDigits(n, c.value);
        EXPECT_EQ(std::string(d, 2), c.decimal) << int(c.value);
        EXPECT_EQ(std::string(n, 2), c.nibbles) << int(c.value);
    }
    EXPECT_EQ(maxUnsigned(0xFFFF, 3), 0xFFFF);
    EXPECT_EQ(minUnsigned(0xFFFF, 3), 3);
}

}  // namespace
}  // namespace terminal::testing
