// The status-line stack, the question and message boxes and their tones.
#include <gtest/gtest.h>

#include "editor_rig.h"
#include "support/scratch_dir.h"

namespace {

using editor::testing::Rig;

class Messages : public test_support::ScratchDirTest {};

// Columns of `row` read as unknown (pixel frames) or as anything but a blank.
std::pair<int, int> drawnSpan(const std::string& row) {
    const size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
    // A row of only blanks gives -1,-1, so a row the box misses never equals a real span.
    if (first == std::string::npos) return {-1, -1};
    return {int(first), int(last)};
}

TEST_F(Messages, InquireCentresItsBoxAndWaitsAfterTheQuestion) {
    const std::string question = "Do you want to delete the entity? (Y/N)";  // 39 characters
    ASSERT_EQ(question.size(), 39u);
    // The script waits once and then presses n, the answer expected to come back as false.
    Rig rig(dir_, "wait 11\nkey n\n");
    std::string before21;
    bool answer = true;
    rig.run([&] {
        rig.start();
        before21 = rig.row(21);
        // From here each wait records the screen and the cursor, so waits.front() is the screen
        // while the question box waits for its key.
        rig.watchWaits();
        answer = rig.ed.INQUIRE(question, "Delete Entity");
    });
    EXPECT_FALSE(answer);
    ASSERT_FALSE(rig.waits.empty());
    const Rig::Seen& seen = rig.waits.front();
    // 39 letters from column 21 end at 59; the box spans columns 19 to 63 on rows 19 to 22, and
    // the cursor waits at 61.
    for (int r = 19; r <= 22; ++r) EXPECT_EQ(drawnSpan(Rig::rowOf(seen.screen, r)), std::make_pair(19, 63)) << r;
    EXPECT_EQ(Rig::rowOf(seen.screen, 21).substr(21, 39), question);
    const host::Cell& text = seen.screen.at(21, 21);
    EXPECT_EQ(text.fg, 4) << "red";
    EXPECT_EQ(text.bg, 15) << "on white, brightened by the blink bit";
    EXPECT_EQ(Rig::rowOf(seen.screen, 29).substr(0, 26), " Press Y or N to continue ");
    EXPECT_EQ(seen.row, 21);
    EXPECT_EQ(seen.col, 61);
    EXPECT_EQ(rig.row(21), before21) << "the box area is put back";
    // The question's status line has been popped again, leaving the stack as it was.
    EXPECT_EQ(rig.ed.state.aMsgStack.size(), 0u);
}

TEST_F(Messages, ShowMsgBoxOfTheEmptyQueueSpansColumns25To55) {
    Rig rig(dir_, "wait 11\nkey x\n");
    rig.run([&] {
        rig.start();
        rig.watchWaits();
        rig.ed.SHOWMSG("The entity queue is empty.", "Show Queue");
    });
    ASSERT_FALSE(rig.waits.empty());
    const host::ScreenText& screen = rig.waits.front().screen;
    // 26 letters are placed from column 27, so they end at 52, and the box runs from 25 to 55.
    for (int r = 19; r <= 22; ++r) EXPECT_EQ(drawnSpan(Rig::rowOf(screen, r)), std::make_pair(25, 55)) << r;
    EXPECT_EQ(Rig::rowOf(screen, 21).substr(27, 26), "The entity queue is empty.");
    EXPECT_EQ(Rig::rowOf(screen, 29).substr(0, 27), " Press any key to continue ");
}

TEST_F(Messages, LongMessagesAreCutSoTheBoxesStayOnTheScreen) {
    const std::string longText(100, 'M');
    // Two waits, one per box: y answers the question and x closes the message.
    Rig rig(dir_, "wait 11\nkey y\nwait 11\nkey x\n");
    rig.run([&] {
        rig.start();
        rig.watchWaits();
        rig.ed.INQUIRE(longText, "Long");
        rig.ed.SHOWMSG(longText, "Long");
    });
    ASSERT_EQ(rig.waits.size(), 2u);
    const std::string inquire = Rig::rowOf(rig.waits[0].screen, 21), show = Rig::rowOf(rig.waits[1].screen, 21);
    EXPECT_EQ(drawnSpan(inquire), std::make_pair(1, 79)) << "a question past 71 characters moves left";
    // The 100 letters are cut to 73 in the question box and to 75 in the message box, each
    // followed by a blank, and both boxes grow to columns 1 through 79.
    EXPECT_EQ(inquire.substr(3, 74), std::string(73, 'M') + " ");
    EXPECT_EQ(drawnSpan(show), std::make_pair(1, 79));
    EXPECT_EQ(show.substr(3, 76), std::string(75, 'M') + " ");
}

TEST_F(Messages, InquireRefusesEveryKeyButYAndNWithTheHighTone) {
    // Esc, x and Enter are refused; Y answers the first question and lowercase y the second, so
    // either case counts.
    Rig rig(dir_, "key Esc\nkey x\nkey Enter\nkey Y\nkey y\n");
    bool first = false, second = false;
    rig.run([&] {
        rig.start();
        first = rig.ed.INQUIRE("Leave? (Y/N)", "Exit");
        second = rig.ed.INQUIRE("Leave? (Y/N)", "Exit");
    });
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    // Two 300 tones, one per question box, frame three 1000 tones, one per refused key.
    EXPECT_EQ(rig.host.tones(), (std::vector<unsigned>{300, 1000, 1000, 1000, 300}));
}

TEST_F(Messages, AllowSoundOtherThanYesSilencesTheBoxes) {
    put("velksd.ini", "[VELKSD]\r\nALLOWSOUND=no\r\n");
    // With sound off, Esc is still refused, N answers the question and x closes the message, and
    // no tone is heard at all.
    Rig rig(dir_, "key Esc\nkey N\nkey x\n");
    bool answer = true;
    rig.run([&] {
        rig.start();
        answer = rig.ed.INQUIRE("Leave? (Y/N)", "Exit");
        rig.ed.SHOWMSG("Done", "Note");
    });
    EXPECT_FALSE(answer);
    EXPECT_TRUE(rig.host.tones().empty());
}

TEST_F(Messages, TwoPushesAndTwoPopsPutTheStatusLineBack) {
    Rig rig(dir_, "");
    rig.run([&] {
        rig.start();
        rig.ed.PUSHMSG("Bottom");
        rig.ed.showPosition({10, 42});
        // before holds the status row after Bottom is pushed and the position is shown.
        const std::string before = rig.row(29);
        rig.ed.PUSHMSG("First");
        EXPECT_EQ(rig.row(29), " First" + std::string(74, ' '));
        rig.ed.PUSHMSG(std::string(90, 'L'));
        EXPECT_EQ(rig.row(29), " " + std::string(79, 'L')) << "cut at the right edge";
        rig.ed.POPMSG();
        rig.ed.POPMSG();
        EXPECT_EQ(rig.row(29).substr(0, 71), before.substr(0, 71));
        // Popping restores only columns 0 to 70, so the long message's last nine letters stay.
        EXPECT_EQ(rig.row(29).substr(71), std::string(9, 'L')) << "columns 71 to 79 keep what the popped message wrote";
        EXPECT_EQ(rig.ed.state.aMsgStack.size(), 1u);
        rig.ed.POPMSG();
        // Popping an empty stack leaves it empty.
        rig.ed.POPMSG();  // nothing left to pop: nothing happens
        EXPECT_TRUE(rig.ed.state.aMsgStack.empty());
    });
}

}  // namespace
