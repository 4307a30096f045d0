// The entity queue browser: its lines, and Enter, Ins, Del and Esc.
#include "editor/queue_browser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor_rig.h"
#include "platform/screen.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using editor::Editor;
using editor::testing::Rig;

// Each test runs the queue browser once from a scripted rig. It keeps screen rows 6 to 25 as they
// were before and after, so the tests can check that the screen is restored.
class Browser : public test_support::ScratchDirTest {
protected:
    // Runs the browser over `entities` in a started editor driven by `script`.
    Rig& browse(const std::string& script, const std::vector<Entity>& entities) {
        rig_ = std::make_unique<Rig>(dir_, script);
        rig_->run([&] {
            rig_->start();
            // After this call the tests read screen snapshots back from rig_->waits.
            rig_->watchWaits();
            // The entities are queued after start() and before QUEUE, so the browser opens on
            // exactly this list.
            for (const Entity& e : entities) rig_->ed.state.aQueue.append(e);
            for (int r = 6; r <= 25; ++r) before_.push_back(rig_->row(r));
            // QUEUE returns only when the script's keys close the browser, so after_ shows the
            // screen it leaves behind.
            editor::QUEUE(rig_->ed);
            for (int r = 6; r <= 25; ++r) after_.push_back(rig_->row(r));
        });
        return *rig_;
    }
    const designio::EntityQueue& queue() const { return rig_->ed.state.aQueue; }
    // The list's line `n` (0-based) at the first wait.
    std::string line(size_t wait, int n) const { return Rig::rowOf(rig_->waits.at(wait).screen, 8 + n).substr(3, 74); }

    std::unique_ptr<Rig> rig_;
    std::vector<std::string> before_, after_;
};

const Entity kBox = designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B");
const Entity kSay = designio::makeSay(4, 8, "\"Name:\"", "Name:", "");
const Entity kRead = designio::makeRead();
const Entity kSayGet =
    designio::makeSayGet(6, 8, "\"Code :\"", "Code :", "GR+/B", "cThirteenChrs", "C", "@!", "", "!Empty(cCode)", 10);

TEST_F(Browser, ShowsTheLinesOfVelksdListAndEscClosesIt) {
    Rig& rig = browse("wait 11\nkey Down\nkey Esc\n", {kBox, kRead, kSayGet});
    ASSERT_FALSE(rig.waits.empty());
    // The Box line is queueLine's text followed by one blank. The Read line shows -1 for all four
    // coordinates, and a fourth line past the end of the list is blank.
    EXPECT_EQ(line(0, 0), designio::queueLine(kBox) + ' ') << "73 characters when cType is empty";
    EXPECT_EQ(line(0, 1), "Read            -1  -1  -1  -1" + std::string(44, ' '));
    EXPECT_EQ(line(0, 2), "Say/Get          6   8  -1  -1  GR+/B     Code :             cThirteenChrC");
    EXPECT_EQ(line(0, 3), std::string(74, ' '));
    EXPECT_EQ(after_, before_) << "the browser puts the screen back";
    // value_or(true) makes the check fail if the flag was never set.
    EXPECT_FALSE(rig.ed.state.lShowQueue.value_or(true));
    EXPECT_EQ(queue().size(), 3u);
}

TEST_F(Browser, AnEmptyQueueOnlySaysSo) {
    Rig& rig = browse("wait 11\nkey Enter\n", {});
    ASSERT_FALSE(rig.waits.empty());
    // Row 21, from column 27, holds the 26-character message.
    EXPECT_EQ(Rig::rowOf(rig.waits.front().screen, 21).substr(27, 26), "The entity queue is empty.");
    EXPECT_EQ(Rig::rowOf(rig.waits.front().screen, 8).substr(3, 20), std::string(20, ' ')) << "no list";
    EXPECT_EQ(after_, before_);
}

// Down 2 highlights the Read, so Ins puts the placeholder Say at position 3 and pushes the Read to
// 4.
TEST_F(Browser, InsPutsAPlaceholderBeforeTheHighlightedLine) {
    Rig& rig = browse("key Down 2\nkey Ins\nkey Down 5\nkey Enter\nkey y\nwait 11\nkey Esc\n", {kBox, kSay, kRead});
    ASSERT_EQ(queue().size(), 4u);
    EXPECT_EQ(queue().at(3), designio::makePlaceholder(designio::EntityKind::Say));
    EXPECT_EQ(queue().at(4), kRead);
    ASSERT_FALSE(rig.waits.empty());
    EXPECT_EQ(line(0, 2), "Say              0   0   0   0" + std::string(43, ' ') + ' ');
    const host::Cell& first = rig.waits.front().screen.at(8, 3);
    const host::Cell& third = rig.waits.front().screen.at(10, 3);
    EXPECT_NE(std::make_pair(first.fg, first.bg), std::make_pair(third.fg, third.bg))
        << "the list starts again from its first line";
}

TEST_F(Browser, InsOrDelDeclinedChangeNothing) {
    // Each attempt backs out without a change: Ins then Esc, Del then n, and Ins, Enter, n.
    browse("key Down\nkey Ins\nkey Esc\nkey Del\nkey n\nkey Ins\nkey Enter\nkey n\nkey Esc\n", {kBox, kSay});
    ASSERT_EQ(queue().size(), 2u);
    EXPECT_EQ(queue().at(1), kBox);
    EXPECT_EQ(queue().at(2), kSay);
}

TEST_F(Browser, DeletingTheOnlyEntityEndsWithTheEmptyQueueMessage) {
    // After the only entity is deleted, the browser shows the empty-queue message and closes on
    // the next key, with no Esc needed.
    Rig& rig = browse("key Del\nkey y\nwait 11\nkey Enter\n", {kSay});
    EXPECT_TRUE(queue().empty());
    ASSERT_FALSE(rig.waits.empty());
    EXPECT_EQ(Rig::rowOf(rig.waits.front().screen, 21).substr(27, 26), "The entity queue is empty.");
    EXPECT_EQ(after_, before_) << "the browser closed by itself";
}

TEST_F(Browser, EnterEditsInPlaceButNotARead) {
    // Second line: the Say, its text changed. Then the Read on the first line.
    Rig& rig = browse(
        "key Down\nkey Enter\nkey Enter 2\ntext \"\\\"Other\\\"\"\nkey Enter 2\nkey y\n"
        "key Down 2\nkey Enter\nwait 11\nkey Enter\nkey Esc\n",
        {kBox, kSay, kRead});
    ASSERT_EQ(queue().size(), 3u);
    EXPECT_EQ(queue().at(2), designio::makeSay(4, 8, "\"Other\"", "Other", ""));
    EXPECT_EQ(queue().at(3), kRead);
    ASSERT_FALSE(rig.waits.empty());
    const std::string message = "Error! the READ entity is not editable";
    // The message is centred on column 40: its 38 characters start at column 40 - 19 = 21.
    EXPECT_EQ(Rig::rowOf(rig.waits.front().screen, 21).substr(40 - message.size() / 2, message.size()), message);
}

TEST_F(Browser, AnUnknownKindListsBlankAndOpensNoForm) {
    // The browser has no name for this kind. The first 14 columns of its line stay blank, and the
    // row value 1 follows, right-aligned in four columns.
    const Entity odd(designio::EntityKind(12), 1, 2, 3, 4, "", "", "", "", " ");
    Rig& rig = browse("wait 11\nkey Enter\nwait 11\nkey Enter\nkey Del\nkey y\nkey Enter\n", {odd});
    ASSERT_GE(rig.waits.size(), 2u);
    EXPECT_EQ(line(0, 0).substr(0, 18), std::string(14, ' ') + "   1");
    const std::string message = "Error! an entity of unknown kind is not editable";
    // The second snapshot catches the refusal caused by the Enter after the first wait.
    EXPECT_EQ(Rig::rowOf(rig.waits[1].screen, 21).substr(40 - message.size() / 2, message.size()), message);
    EXPECT_TRUE(queue().empty()) << "Del works on it";
}

}  // namespace
