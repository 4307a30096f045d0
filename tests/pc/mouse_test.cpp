// Mouse driver: the user handler, event bits, ranges and deferral.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/null_host.h"
#include "tests/pc/machine_fixture.h"

namespace pc::testing {
namespace {

// Each test starts in mode 12h with the driver reset and a host-side far procedure in `handler`.
// Each time the driver calls that procedure, a copy of its registers is appended to `calls`.
class MouseTest : public MachineTest {
protected:
    void SetUp() override {
        setMode(0x12);
        // Reset must answer AX FFFFh, meaning a driver is present, and BX 3, the button count.
        const Registers reset = call(0x33, 0x0000);
        ASSERT_EQ(reset.ax, 0xFFFF);
        ASSERT_EQ(reset.bx, 3);
        handler = m.registerFarProc([this](Registers& r) { calls.push_back(r); });
    }
    // Function 0Ch takes the event mask in CX and the handler's far address in ES:DX.
    void install(uint16_t mask, FarPtr where) {
        Registers r;
        r.ax = 0x000C;
        r.cx = mask;
        r.es = where.segment;
        r.dx = where.offset;
        m.interrupt(0x33, r);
    }
    struct Seen {
        uint16_t ax, bx, cx, dx;
        bool operator==(const Seen&) const = default;
    };
    // Reduces each recorded call to AX (event bits), BX (buttons), CX and DX (position), so a
    // whole sequence compares in one check.
    std::vector<Seen> seen() const {
        std::vector<Seen> out;
        for (const Registers& r : calls) out.push_back({r.ax, r.bx, r.cx, r.dx});
        return out;
    }

    FarPtr handler;
    std::vector<Registers> calls;
};

TEST_F(MouseTest, HandlerGetsEventBitsButtonsAndClampedPosition) {
    // Function 7 sets the horizontal range 0..639; function 8 sets the vertical range with its
    // ends given as 479 then 0.
    call(0x33, 0x0007, 0, 0, 639);
    call(0x33, 0x0008, 0, 479, 0);  // ends in either order
    install(0x7F, handler);
    // 700 and -5 clamp to 639 and 0, so the first call reports a move at (639, 0).
    m.mouse(700, -5, 0);
    m.mouse(639, 0, host::kMouseLeft);
    m.mouse(10, 10, host::kMouseLeft | host::kMouseRight);
    m.mouse(10, 10, 0);
    m.mouse(10, 10, host::kMouseMiddle);
    m.mouse(10, 10, host::kMouseMiddle);  // nothing changed: no call
    m.mouse(10, 10, 0);
    // Traced: a left press gives 02h with BX 1. Moving to (10, 10) while adding the right button
    // gives 01h|08h = 09h with BX 3. Dropping both buttons gives 04h|10h = 14h. The middle button
    // gives 20h on press and 40h on release.
    EXPECT_EQ(seen(), (std::vector<Seen>{{0x01, 0, 639, 0},
                                         {0x02, 1, 639, 0},
                                         {0x09, 3, 10, 10},
                                         {0x14, 0, 10, 10},
                                         {0x20, 4, 10, 10},
                                         {0x40, 0, 10, 10}}));
    // Function 3 leaves AX at 0003h and reports the last buttons and position.
    const Registers status = call(0x33, 0x0003);
    EXPECT_EQ(Seen({status.ax, status.bx, status.cx, status.dx}), (Seen{0x0003, 0, 10, 10}));
    // Function 4 with CX 5000 and DX 7.
    call(0x33, 0x0004, 0, 5000, 7);
    EXPECT_EQ(call(0x33, 0x0003).cx, 639) << "set position is clamped too";
}

TEST_F(MouseTest, EventsWaitWhileInterruptsAreOff) {
    install(0x7F, handler);
    m.disableInterrupts();
    m.mouse(1, 1, 0);
    m.mouse(2, 2, 0);  // a move behind a move: only the latest position waits
    m.mouse(2, 2, host::kMouseLeft);
    EXPECT_TRUE(calls.empty());
    // The driver's position is updated even while the handler call is held back.
    EXPECT_EQ(call(0x33, 0x0003).cx, 2) << "the driver's state is current";
    m.enableInterrupts();
    // The two moves were merged into one call at (2, 2), followed by the left press.
    EXPECT_EQ(seen(), (std::vector<Seen>{{0x01, 0, 2, 2}, {0x02, 1, 2, 2}}));
    EXPECT_TRUE(m.interruptsEnabled());
}

TEST_F(MouseTest, HandlerRunsAloneAndMayRemoveItself) {
    // While the handler runs, new events wait until it returns.
    FarPtr self{};
    const std::string owned(64, 'x');  // state that must outlive unregistering
    int depth = 0, maxDepth = 0;
    // `self` is captured by reference, so the lambda sees the address assigned here when it
    // unregisters itself.
    self = m.registerFarProc([&, owned](Registers& r) {
        maxDepth = std::max(maxDepth, ++depth);
        // Interrupts are on inside the handler, yet maxDepth staying 1 shows the nested move is
        // held until the handler returns.
        m.enableInterrupts();
        if (r.cx == 1) m.mouse(2, 2, 0);
        m.unregisterFarProc(self);
        calls.push_back(r);
        // The by-value copy held by the closure must still be intact after the procedure has
        // unregistered itself.
        EXPECT_EQ(owned.size(), 64u);
        --depth;
    });
    // Mask 01h: only moves reach the handler.
    install(0x01, self);
    m.mouse(1, 1, 0);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(calls.size(), 1u) << "the second event found no handler";
}

TEST_F(MouseTest, MaskSelectsEventsAndZeroRemovesTheHandler) {
    install(0x02, handler);
    m.mouse(5, 5, 0);
    m.mouse(5, 5, host::kMouseLeft);
    m.mouse(5, 5, 0);
    EXPECT_EQ(seen(), (std::vector<Seen>{{0x02, 1, 5, 5}}));
    // A zero mask leaves no handler, so the later left press adds no call.
    install(0x00, handler);
    m.mouse(5, 5, host::kMouseLeft);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(MouseAbsent, ResetSaysNoDriverAndEventsAreIgnored) {
    test_support::NullHost host;
    // Built with the mouse option off, so no INT 33h driver answers.
    Machine m(host, MachineOptions{.mouse = false});
    Registers r;
    // The reset call is made with default registers; AX must come back 0, meaning no driver.
    m.interrupt(0x33, r);
    EXPECT_EQ(r.ax, 0);
    m.mouse(5, 5, host::kMouseLeft);
    r = Registers{};
    r.ax = 3;
    // With no driver, a status call must leave CX as it was.
    r.cx = 0xAAAA;
    m.interrupt(0x33, r);
    EXPECT_EQ(r.cx, 0xAAAA);
}

}  // namespace
}  // namespace pc::testing
