// Keyboard BIOS: the 15-key buffer, waiting and peeking.
#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_host.h"
#include "tests/pc/machine_fixture.h"

namespace pc::testing {
namespace {

using KeyboardTest = MachineTest;

TEST_F(KeyboardTest, BufferKeepsOrderHoldsFifteenAndDropsTheRest) {
    // The second round starts at the end of the buffer, so the pointers wrap.
    for (int round = 0; round < 2; ++round) {
        for (uint16_t k = 0; k < 14; ++k) EXPECT_TRUE(m.keystroke(uint16_t(0x1E61 + k)));
        EXPECT_EQ(call(0x16, 0x0500, 0, 0x1E61 + 14).al(), 0);
        EXPECT_FALSE(m.keystroke(0x0F09));
        EXPECT_EQ(call(0x16, 0x0500, 0, 0x0F09).al(), 1);
        EXPECT_EQ(m.keysWaiting(), 15);

        const Registers peek = call(0x16, 0x0100);
        EXPECT_FALSE(peek.flags & Registers::kZero);
        EXPECT_EQ(peek.ax, 0x1E61);
        for (uint16_t k = 0; k < 15; ++k) EXPECT_EQ(call(0x16, 0x0000).ax, 0x1E61 + k) << "round " << round;
        EXPECT_TRUE(call(0x16, 0x0100).flags & Registers::kZero);
        EXPECT_EQ(m.keysWaiting(), 0);
    }
}

TEST_F(KeyboardTest, PlainFunctionsGiveGreyKeysAsPlainKeys) {
    m.keystroke(0x48E0);
    m.keystroke(0x48E0);
    EXPECT_EQ(call(0x16, 0x1100).ax, 0x48E0);
    EXPECT_EQ(call(0x16, 0x0100).ax, 0x4800);
    EXPECT_EQ(call(0x16, 0x1000).ax, 0x48E0);
    EXPECT_EQ(call(0x16, 0x0000).ax, 0x4800);
}

TEST(KeyboardWait, PumpsTheHostUntilAKeyComesAndLetsStopRunThrough) {
    // A key comes on the third look at the empty keyboard.
    test_support::ScriptedHost later;
    later.logPolls = true;
    later.onPump = [&later](host::Poll) {
        if (later.polls.size() == 3) later.keystroke(0x011B);
    };
    Machine m(later);
    Registers r;
    m.interrupt(0x16, r);
    EXPECT_EQ(r.ax, 0x011B);
    EXPECT_EQ(later.polls, std::vector<host::Poll>(3, host::Poll::KeyboardEmpty));

    test_support::ScriptedHost stopping;
    stopping.onPump = [](host::Poll) { throw host::StopRun{3}; };
    Machine n(stopping);
    Registers s;
    EXPECT_THROW(n.interrupt(0x16, s), host::StopRun);
}

}  // namespace
}  // namespace pc::testing
