#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/platform/rig.h"

namespace platform {
namespace {

using testing::Rig;

TEST(Keys, InkeyWaitsAsAsked) {
    Rig rig;
    Keyboard& keyboard = rig.rt.keyboard();
    Clock& clock = rig.rt.clock();
    EXPECT_EQ(keyboard.inkey(), 0);  // no wait

    const double start = clock.seconds();
    EXPECT_EQ(keyboard.inkey(0.5), 0);
    const double waited = Clock::elapsed(start, clock.seconds());
    EXPECT_GE(waited, 0.5);
    EXPECT_LT(waited, 0.7);

    rig.script({kF2, "x"});
    EXPECT_EQ(keyboard.inkey(0), -1);  // waits until a key comes
    EXPECT_EQ(keyboard.lastkey(), -1);
    EXPECT_EQ(keyboard.inkey(0), 'x');
    EXPECT_EQ(keyboard.lastkey(), 'x');
}

TEST(Keys, AWaitAcrossMidnightEndsWhenItsTimeHasPassed) {
    Rig rig;
    rig.host.setTime(86399ull * 1000000 + 900000);  // 23:59:59.9
    EXPECT_EQ(rig.rt.keyboard().inkey(0.5), 0);
    EXPECT_LT(rig.rt.clock().seconds(), 1.0);
}

TEST(Keys, NextkeyLeavesTheKeyAndKeyboardReplacesTheBuffer) {
    Rig rig;
    Keyboard& keyboard = rig.rt.keyboard();
    ASSERT_TRUE(keyboard.put(kUp));
    EXPECT_EQ(keyboard.nextkey(), kUp);
    EXPECT_EQ(keyboard.lastkey(), 0);  // only a key taken counts
    keyboard.stuff(
        "\x1b"
        "ab");
    EXPECT_EQ(keyboard.inkey(), 27);
    EXPECT_EQ(keyboard.inkey(), 'a');
    EXPECT_EQ(keyboard.inkey(), 'b');
    EXPECT_EQ(keyboard.inkey(), 0);
    keyboard.stuff(std::string(20, 'z'));  // the buffer holds 15
    int count = 0;
    while (keyboard.inkey() == 'z') ++count;
    EXPECT_EQ(count, 15);
}

TEST(Keys, AltCEndsTheProgramOnlyWhileCancelIsOn) {
    Rig rig;
    Keyboard& keyboard = rig.rt.keyboard();
    keyboard.put(kAltC);
    int status = rig.rt.run([&] { keyboard.inkey(); });
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(keyboard.setcancel(false));
    keyboard.put(kAltC);
    EXPECT_EQ(keyboard.inkey(), kAltC);
}

TEST(Idle, EventGoesToReceiversAfter1000PollsWithoutAKey) {
    Rig rig;
    int events = 0;
    int handle = rig.rt.events().add([&](int event) { events += event == kIdleEvent; });
    Keyboard& keyboard = rig.rt.keyboard();
    for (int i = 0; i < 999; ++i) keyboard.inkey();
    EXPECT_EQ(events, 0);
    keyboard.inkey();
    EXPECT_EQ(events, 1);
    // A key starts the count again.
    for (int i = 0; i < 500; ++i) keyboard.inkey();
    keyboard.put('a');
    keyboard.inkey();
    for (int i = 0; i < 999; ++i) keyboard.inkey();
    EXPECT_EQ(events, 1);
    keyboard.inkey();
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(rig.rt.events().remove(handle));
}

TEST(Idle, RoutineRunsAfterItsIdleTimeAndAgainThatLongAfter) {
    Rig rig;
    Clock& clock = rig.rt.clock();
    Keyboard& keyboard = rig.rt.keyboard();
    std::vector<double> calls;
    rig.rt.idle().add("VELKDEF", 60, [&](int event) {
        EXPECT_EQ(event, 0);
        calls.push_back(clock.seconds());
        if (calls.size() == 2) keyboard.put(kEsc);
    });
    const double start = clock.seconds();
    EXPECT_EQ(keyboard.inkey(0), kEsc);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(Clock::elapsed(start, calls[0]), 60, 0.2);
    EXPECT_NEAR(Clock::elapsed(calls[0], calls[1]), 60, 0.2);
    EXPECT_TRUE(rig.rt.idle().remove("VELKDEF"));
}

TEST(Clock, SecondsSinceMidnightInHundredths) {
    Rig rig;
    rig.host.setTime((13ull * 3600 + 30 * 60) * 1000000);
    const double s = rig.rt.clock().seconds();
    EXPECT_NEAR(s, 13 * 3600 + 30 * 60, 0.06);
    EXPECT_DOUBLE_EQ(s * 100, double(int64_t(s * 100 + 0.5)));
}

TEST(Clock, ToneSoundsForWholeTicksThenStops) {
    constexpr double kTickMicros = 1e6 / kTicksPerSecond;
    for (int duration : {0, 1, 3}) {
        Rig rig;
        rig.host.setTime(12ull * 3600 * 1000000 + 40000);  // within a tick, not at its start
        rig.rt.clock().tone(300, duration);
        ASSERT_GE(rig.host.tones.size(), 2u) << duration;
        EXPECT_NEAR(rig.host.tones.front(), 300, 1) << duration;
        EXPECT_EQ(rig.host.tones.back(), 0u) << duration;
        const double sounded = double(rig.host.toneTimes.back() - rig.host.toneTimes.front());
        EXPECT_NEAR(sounded, std::max(duration, 1) * kTickMicros, 300) << duration;
    }
}

TEST(Process, ExitProceduresRunAfterMainAndAfterAQuit) {
    Rig rig;
    Process& process = rig.rt.process();
    std::vector<int> ran;
    process.addExitProcedure([&] { ran.push_back(1); });
    process.addExitProcedure([&] {
        ran.push_back(2);
        process.quit(7);  // a quit inside one still lets the others run
    });
    process.addExitProcedure([&] { ran.push_back(3); });
    EXPECT_EQ(rig.rt.run([&] { rig.rt.quit(4); }), 7);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // A failure in main runs them too and is passed on.
    process.addExitProcedure([&] { ran.push_back(4); });
    EXPECT_THROW(rig.rt.run([] { throw std::runtime_error("bug"); }), std::runtime_error);
    EXPECT_EQ(ran.back(), 4);

    // __QUIT ends with ERRORLEVEL; returning from main too.
    EXPECT_EQ(process.errorlevel(3), 7);
    EXPECT_EQ(rig.rt.run([&] { process.quit(); }), 3);
    EXPECT_EQ(rig.rt.run([] {}), 3);
}

TEST(Process, StopRunEndsTheRunWhereItStands) {
    Rig rig;
    rig.host.patienceMicros = 1000000;
    bool ran = false;
    rig.rt.process().addExitProcedure([&] { ran = true; });
    EXPECT_THROW(rig.rt.run([&] { rig.rt.keyboard().inkey(0); }), host::StopRun);
    EXPECT_FALSE(ran);
}

TEST(Process, RunCommandUsesTheShellAndGetenvReadsTheEnvironment) {
    Rig rig;
    Process& process = rig.rt.process();
    ::unsetenv("COMSPEC");
    EXPECT_EQ(process.runCommand("exit 3"), 3);
    ::setenv("VELK_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(process.getenv("VELK_TEST_VARIABLE"), "value");
    EXPECT_EQ(process.getenv("VELK_TEST_UNSET_VARIABLE"), "");
    ::setenv("COMSPEC", "/nonexistent/shell", 1);
    EXPECT_EQ(process.runCommand("exit 0"), -1);
    ::unsetenv("COMSPEC");
}

}  // namespace
}  // namespace platform
