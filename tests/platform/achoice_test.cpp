/*
 * Tests achoice, a menu that draws a list of strings in a screen window and returns the chosen
 * item's 1-based number, or 0 when the menu is left. Each test drives it through a Rig: keys are
 * scripted in advance or pushed from the host's pump hook, and the screen is read back by row and
 * cell. An optional user function gets a mode, the item and the window row for each event, and
 * answers whether to go on, choose or leave. Menu records those calls. The cases cover key and
 * letter moves, window scrolling, items that cannot be chosen, colours and mouse clicks.
 */
#include "platform/achoice.h"

#include <gtest/gtest.h>

#include "tests/platform/rig.h"

namespace platform {
namespace {

using testing::Keys;
using testing::Rig;

// Nine items, several sharing a first letter, which the letter tests rely on.
const std::vector<std::string> kNames = {"Scroll", "Double Box", "Single Box", "Horizontal Line", "Vertical Line",
                                         "Say",    "Say/Get",    "Read",       "Default Color"};

// The menus' user function: in mode 3, Enter chooses and Esc leaves; every
// other case goes on. Notes each call.
struct Menu : Rig {
    struct Call {
        int mode, item, row;
    };
    std::vector<Call> calls;
    // Only kAcException calls look at lastkey, the key that caused the call.
    AchoiceUser user = [this](int mode, int item, int row) {
        calls.push_back({mode, item, row});
        if (mode != kAcException) return int(kAcContinue);
        const int key = rt.keyboard().lastkey();
        if (key == kEnter) return int(kAcSelect);
        if (key == kEsc) return int(kAcAbort);
        return int(kAcContinue);
    };
    // Window rows 12..20 and columns 32..48: nine rows, one per item.
    int pick(const Keys& keys, const std::vector<bool>& selectable = {}) {
        script(keys);
        return achoice(rt, 12, 32, 20, 48, kNames, selectable, user);
    }
};

TEST(Achoice, UserFunctionChoosesWithEnterAndLeavesWithEsc) {
    Menu menu;
    // Two Downs reach item 3. "x" reaches the user function as a key exception and goes on; Enter
    // then chooses item 3.
    EXPECT_EQ(menu.pick({kDown, kDown, "x", kEnter}), 3);
    EXPECT_EQ(menu.rt.keyboard().lastkey(), kEnter);
    // Idle calls when the keyboard ran empty, then "x" and Enter as key exceptions.
    ASSERT_FALSE(menu.calls.empty());
    EXPECT_EQ(menu.calls.front().mode, kAcIdle);
    EXPECT_EQ(menu.calls.back().mode, kAcException);
    EXPECT_EQ(menu.calls.back().item, 3);
    // Rows count from the window's top, starting at 0.
    EXPECT_EQ(menu.calls.back().row, 2);

    Menu esc;
    // Esc from item 2 returns 0.
    EXPECT_EQ(esc.pick({kDown, kEsc}), 0);
    EXPECT_EQ(esc.rt.keyboard().lastkey(), kEsc);
}

TEST(Achoice, StuffedEscClosesAtOnce) {
    Menu menu;
    menu.rt.keyboard().stuff("\x1b");
    // The argument after the user function starts the bar on item 2; the stuffed Esc is read at
    // once.
    EXPECT_EQ(achoice(menu.rt, 12, 15, 16, 35, kNames, {}, menu.user, 2), 0);
    EXPECT_EQ(menu.rt.keyboard().lastkey(), kEsc);
    ASSERT_EQ(menu.calls.size(), 1u);  // no idle call while a key waits
    EXPECT_EQ(menu.calls[0].mode, kAcException);
}

TEST(Achoice, MovesRunningIntoTheEndsTellTheUserFunction) {
    Menu menu;
    // Up at item 1 hits the top, Ctrl+PgDn jumps to item 9 and Down there hits the bottom; Enter
    // then chooses 9 in window row 8.
    menu.pick({kUp, kCtrlPgDn, kDown, kEnter});
    std::vector<int> modes;
    for (const auto& call : menu.calls)
        if (call.mode != kAcIdle) modes.push_back(call.mode);
    EXPECT_EQ(modes, (std::vector<int>{kAcHitTop, kAcHitBottom, kAcException}));
    EXPECT_EQ(menu.calls.back().item, 9);
    EXPECT_EQ(menu.calls.back().row, 8);
}

TEST(Achoice, WithoutUserFunctionLettersMoveAndEnterChooses) {
    Rig rig;
    // Letters match first characters regardless of case, searching forward from the current item
    // and wrapping. From Scroll, "s" reaches Single Box, Say and Say/Get, then "S" wraps back to
    // Scroll.
    rig.script({"s", "s", "s", "S", kEnter});  // Single Box, Say, Say/Get, Scroll (wrapping)
    EXPECT_EQ(achoice(rig.rt, 2, 2, 10, 20, kNames), 1);
    rig.script({"v", kEnter});
    EXPECT_EQ(achoice(rig.rt, 2, 2, 10, 20, kNames), 5);
    // Without a user function, Right leaves with 0.
    rig.script({kDown, kRight});
    EXPECT_EQ(achoice(rig.rt, 2, 2, 10, 20, kNames), 0);
}

TEST(Achoice, ShowsItemsInTheirColoursAndScrollsTheWindow) {
    Rig rig;
    // The colour slots are standard black on cyan, enhanced bright white on red and, fifth,
    // unselected blue on cyan.
    rig.rt.screen().setcolor("N/BG,W+/R,,,B/BG");
    // Items past the vector's end count as choosable, which is why item 9 can be chosen.
    const std::vector<bool> selectable = {true, false, true};
    rig.script({kDown, kCtrlPgDn});
    // Runs once, when the host is polled with the keyboard empty and nothing queued. It checks the
    // screen at that moment, then queues Enter.
    rig.host.onPump = [&](host::Poll why) {
        if (why != host::Poll::KeyboardEmpty || !rig.host.keys.empty()) return;
        rig.host.onPump = nullptr;
        // Ctrl+PgDn: the last item at the bottom of the three-row window.
        EXPECT_EQ(rig.row(5, 3, 12), "Say/Get     ");
        EXPECT_EQ(rig.row(7, 3, 13), "Default Color");
        EXPECT_TRUE(testing::sameColours(rig.grid.cell(7, 3).colours, CellColours{15, 4}));
        EXPECT_EQ(rig.rt.screen().row(), 7);
        rig.host.keys.push_back(*keystrokeFromKeyCode(kEnter));
    };
    // Down skips the item that cannot be chosen.
    std::vector<int> items;
    auto user = [&](int mode, int item, int) {
        items.push_back(item);
        return mode == kAcException ? int(kAcSelect) : int(kAcContinue);
    };
    EXPECT_EQ(achoice(rig.rt, 5, 3, 7, 20, kNames, selectable, user), 9);
    // The second call sees item 3: Down from item 1 passed over item 2.
    EXPECT_EQ(items[1], 3);

    Rig fresh;
    fresh.rt.screen().setcolor("N/BG,W+/R,,,B/BG");
    fresh.script({kEsc});
    achoice(fresh.rt, 5, 3, 7, 20, kNames, selectable);
    // After Esc, the window shows items 1..3 from the top, 18 columns wide.
    EXPECT_EQ(fresh.row(5, 3, 18), "Scroll            ");
    EXPECT_TRUE(testing::sameColours(fresh.grid.cell(5, 3).colours, CellColours{0, 3}));  // released
    // Item 2, which cannot be chosen, is drawn blue on cyan.
    EXPECT_TRUE(testing::sameColours(fresh.grid.cell(6, 3).colours, CellColours{1, 3}));
    EXPECT_TRUE(testing::sameColours(fresh.grid.cell(7, 3).colours, CellColours{0, 3}));
}

TEST(Achoice, NothingToChooseEndsWithNoItemMode) {
    Menu menu;
    // With all nine items unchoosable, there is one call, in kAcNoItem with item 0 and row -1, and
    // the result is 0.
    EXPECT_EQ(menu.pick({}, std::vector<bool>(9, false)), 0);
    ASSERT_EQ(menu.calls.size(), 1u);
    EXPECT_EQ(menu.calls[0].mode, kAcNoItem);
    EXPECT_EQ(menu.calls[0].item, 0);
    EXPECT_EQ(menu.calls[0].row, -1);
    // The list ends at its first empty item.
    Rig rig;
    rig.script({kEnd, kEnter});
    // The empty third item ends the list, so End reaches "two".
    EXPECT_EQ(achoice(rig.rt, 0, 0, 5, 10, {"one", "two", "", "four"}), 2);
}

// Builds "item 1" to "item count".
std::vector<std::string> numbered(int count) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) items.push_back("item " + std::to_string(i));
    return items;
}

TEST(Achoice, KeysMoveTheBarAndTheWindow) {
    struct Case {
        const char* name;
        int count;
        int rows;
        std::vector<bool> selectable;
        Keys keys;
        int chosen;
        const char* topRow;  // the window's first row afterwards
    };
    const std::vector<bool> lastOff = {true, true, true, true, true, true, true, true, false};
    const std::vector<bool> firstOff = {false};
    // Traced for "PgDn twice from the third row": two Downs put item 3 on row 2, and each PgDn
    // adds 6 - 1 = 5, reaching item 8 then 13 while the top follows to item 6 then 11. For "PgUp
    // from the bottom row", End shows items 6..9 with the bar on 9, and PgUp moves back 3, to item
    // 6 with item 3 on top.
    const Case cases[] = {
        // PgDn and PgUp: by the window's rows less one, the bar keeping its screen row.
        {"PgDn from the top", 9, 4, {}, {kPgDn}, 4, "item 4"},
        {"PgDn twice from the third row", 30, 6, {}, {kDown, kDown, kPgDn, kPgDn}, 13, "item 11"},
        {"PgDn twice from the third row of four", 30, 4, {}, {kDown, kDown, kPgDn, kPgDn}, 9, "item 7"},
        {"PgUp from the bottom row", 9, 4, {}, {kEnd, kPgUp}, 6, "item 3"},
        {"PgUp from the middle", 30, 6, {}, {kCtrlPgDn, kUp, kUp, kPgUp}, 23, "item 20"},
        {"PgUp at the top", 9, 4, {}, {kDown, kPgUp, kPgUp}, 1, "item 1"},
        {"End shows a last item that cannot be chosen", 9, 4, lastOff, {kEnd}, 8, "item 6"},
        {"Home shows a first item that cannot be chosen", 9, 4, firstOff, {kEnd, kHome}, 2, "item 1"},
        {"PgDn at the end shows it too", 9, 4, lastOff, {kPgDn, kPgDn, kPgDn, kPgDn}, 8, "item 6"},
    };
    for (const Case& c : cases) {
        Rig rig;
        Keys keys = c.keys;
        keys.push_back(kEnter);
        rig.script(keys);
        // Window rows 2 to 1 + rows hold exactly `rows` rows; Enter ends every key list.
        EXPECT_EQ(achoice(rig.rt, 2, 2, 1 + c.rows, 20, numbered(c.count), c.selectable), c.chosen) << c.name;
        // The top row is padded with spaces to seven columns before comparing.
        EXPECT_EQ(rig.row(2, 2, 7), std::string(c.topRow) + std::string(7 - std::string(c.topRow).size(), ' '))
            << c.name;
    }
}

TEST(Achoice, UserFunctionGetsHomeEndAndOneHitPerKey) {
    Menu menu;
    menu.script({kHome, kEnd, kCtrlPgDn, kPgDn, kPgDn, kEnter});
    EXPECT_EQ(achoice(menu.rt, 2, 2, 5, 20, numbered(9), {}, menu.user), 9);
    std::vector<int> modes;
    for (const auto& call : menu.calls)
        if (call.mode != kAcIdle) modes.push_back(call.mode);
    // Idle calls are dropped; the rest must come in this order.
    EXPECT_EQ(modes, (std::vector<int>{kAcException, kAcException, kAcHitBottom, kAcHitBottom, kAcException}));
    // Released: the chosen item in the standard colour.
    EXPECT_TRUE(testing::sameColours(menu.grid.cell(5, 2).colours, menu.rt.screen().colour(kColourStandard)));
}

TEST(Achoice, AClickOnAnItemChoosesItAndAClickElsewhereIsIgnored) {
    // The window is rows 12..20, columns 32..48; Enter after a click that
    // chose nothing takes the first item.
    struct Case {
        const char* name;
        // The screen row and column at which the click is reported.
        std::pair<int, int> cell;
        std::vector<bool> selectable;
        int chosen;
    };
    const Case cases[] = {
        {"on the third item", {14, 40}, {}, 3},
        {"on the last item's last column", {20, 48}, {}, 9},
        {"beside the window", {14, 49}, {}, 1},
        {"above the window", {11, 40}, {}, 1},
        {"on an item that cannot be chosen", {14, 40}, {true, true, false}, 1},
    };
    for (const Case& c : cases) {
        Menu menu;
        menu.script({kMouseLeftDown, kEnter});
        // The last argument reports the clicked cell; the two options before it are left unset.
        // Cell (20, 48) is the last row and column, item 9; (14, 49) lies one column past the
        // window.
        EXPECT_EQ(achoice(menu.rt, 12, 32, 20, 48, kNames, c.selectable, menu.user, std::nullopt, std::nullopt,
                          [&] { return c.cell; }),
                  c.chosen)
            << c.name;
    }
}

}  // namespace
}  // namespace platform
