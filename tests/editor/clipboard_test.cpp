// The clipboard: entities as text design lines, copied, cut and pasted in
// the editor loop through the host's clipboard.
#include "editor/clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "designio/entity.h"
#include "editor/file_menu.h"
#include "editor_rig.h"
#include "platform/strings.h"
#include "support/param_name.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using editor::testing::Rig;

const Entity kBox = designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B");
const Entity kSay = designio::makeSay(4, 8, "\"Name:\"", "Name:", "");
const Entity kGet = designio::makeSayGet(6, 8, "\"City\"", "City", "", "cCity", "C", "@!", "", "", 20);

// Entities as the queue holds them after a paste: texts blank-filled to
// their widths, as a loaded design holds them.
Entity loaded(const Entity& e) {
    const auto got = editor::clipboardEntities(editor::clipboardText({e}));
    return std::get<std::vector<Entity>>(got).at(0);
}

TEST(ClipboardText, IsATextDesignThatComesBackAsTheSameEntities) {
    const std::string text = editor::clipboardText({kSay, kGet});
    EXPECT_EQ(text.substr(0, 16), "velksd design 1\n");
    const auto got = editor::clipboardEntities(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<Entity>>(got)) << std::get<std::string>(got);
    const auto& entities = std::get<std::vector<Entity>>(got);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].nY1, 4);
    EXPECT_EQ(entities[0].cParsed(), "Name:");
    EXPECT_EQ(designio::encodeRecord(entities[1]), designio::encodeRecord(kGet));
}

struct TextCase {
    const char* name;
    const char* text;
    size_t entities;  // 0: refused
    const char* why;  // the start of the reason when refused
};

class ClipboardTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClipboardTexts, AreTakenOrRefusedWithTheReason) {
    const TextCase& c = GetParam();
    const auto got = editor::clipboardEntities(c.text);
    if (c.entities > 0) {
        ASSERT_TRUE(std::holds_alternative<std::vector<Entity>>(got)) << std::get<std::string>(got);
        EXPECT_EQ(std::get<std::vector<Entity>>(got).size(), c.entities);
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(got));
        EXPECT_EQ(std::get<std::string>(got).rfind(c.why, 0), 0u) << std::get<std::string>(got);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardTexts,
    ::testing::Values(TextCase{"lines without the first line", "say 1 2 text=\"\\\"A\\\"\"\nread\n", 2, ""},
                      TextCase{"CR LF lines", "velksd design 1\r\nsay 1 2 text=\"\\\"A\\\"\"\r\n", 1, ""},
                      TextCase{"blank", " \n\n", 0, "the clipboard is empty"},
                      TextCase{"prose", "Dear customer,\nthanks\n", 0, "no design lines: 1:"},
                      TextCase{"a bad second line", "read\nsay x\n", 0, "no design lines: 2:"},
                      TextCase{"the first line alone", "velksd design 1\n", 0, "no entities"},
                      TextCase{"a row outside the design", "read\nsay 30 2 text=\"\\\"A\\\"\"\n", 0,
                               "line 2 places an entity outside the design area"}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

class Clipboard : public test_support::ScratchDirTest {
protected:
    // The editor loop over `design` (saved as it is), the clipboard holding
    // `clip`, the pencil at design 0,0, driven by `script`.
    Rig& loop(const std::string& script, const std::vector<Entity>& design, const std::string& clip = {}) {
        rig_ = std::make_unique<Rig>(dir_, script);
        rig_->host.setClipboard(clip);
        rig_->loop(design, [&] { rig_->watchWaits(); });
        return *rig_;
    }
    std::vector<Entity> queue() const { return {rig_->ed.state.aQueue.begin(), rig_->ed.state.aQueue.end()}; }

    std::unique_ptr<Rig> rig_;
};

TEST_F(Clipboard, CopyAndPasteIntoANewDesignAndUndo) {
    // Alt+C on the Say; File New; Alt+V at 10,20, moved one right, dropped.
    Rig& rig = loop(
        "key Down 4\nkey Right 8\nkey Alt+C\nkey Alt+N\nkey y\nkey Down 6\nkey Right 12\nkey Alt+V\n"
        "key Right\nkey Enter\n",
        {kBox, kSay});
    EXPECT_EQ(rig.host.clipboard(), editor::clipboardText({kSay}));
    EXPECT_EQ(queue(), (std::vector<Entity>{loaded(designio::makeSay(10, 21, "\"Name:\"", "Name:", ""))}));

    // Ctrl+C and Ctrl+V likewise; the paste undone is gone, Esc pastes nothing.
    loop("key Down 4\nkey Right 8\nkey Ctrl+C\nkey Down 2\nkey Ctrl+V\nkey Enter\nkey Ctrl+Z\nkey Ctrl+V\nkey Esc\n",
         {kBox, kSay});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay}));
}

TEST_F(Clipboard, CutTakesTheEntityOutAsOneChange) {
    Rig& rig = loop("key Down 4\nkey Right 8\nkey Ctrl+X\n", {kBox, kSay});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox}));
    EXPECT_EQ(rig.host.clipboard(), editor::clipboardText({kSay}));
    loop("key Down 4\nkey Right 8\nkey Alt+X\nkey Ctrl+Z\n", {kBox, kSay});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay}));
    // Down, PgDn and Ins share the codes of Ctrl+X, Ctrl+C and Ctrl+V: they only move.
    loop("key Down 4\nkey Right 8\nkey Down\nkey PgDn\nkey Ins\n", {kBox, kSay});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay}));
}

TEST_F(Clipboard, APasteGoesBeforeTheReadWithNamesMadeFree) {
    // The clipboard's Say/Get at 6,8 pasted at 12,8 into a design that has
    // cCity already: it becomes cCity2, before the Read.
    loop("key Down 12\nkey Right 8\nkey Alt+V\nkey Enter\n", {kGet, designio::makeRead()},
         editor::clipboardText({kGet}));
    const std::vector<Entity> q = queue();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].nY1, 12);
    EXPECT_EQ(platform::alltrim(q[1].cVar()), "cCity2");
    EXPECT_EQ(q[2].nKind, designio::EntityKind::Read);
}

TEST_F(Clipboard, TextThatIsNoDesignIsRefusedWithAMessage) {
    Rig& rig = loop("key Alt+V\nwait 11\nkey x\n", {kBox}, "Dear customer");
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox}));
    ASSERT_FALSE(rig.waits.empty());
    EXPECT_NE(Rig::rowOf(rig.waits.front().screen, 21).find("Nothing to paste: no design lines: 1:1:"),
              std::string::npos)
        << Rig::rowOf(rig.waits.front().screen, 21);
}

TEST_F(Clipboard, SelectAllSelectsEveryEntityForTheBlockOperations) {
    const Entity read = designio::makeRead();
    // Alt+A, Alt+C, Esc: the clipboard holds the box and the Say (the Read
    // shows nothing), the design stays.
    Rig& rig = loop("key Alt+A\nkey Alt+C\nkey Esc\n", {kBox, kSay, read});
    EXPECT_EQ(rig.host.clipboard(), editor::clipboardText({kBox, kSay}));
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay, read}));

    // Ctrl+A, F5 takes the selection, moved two right and dropped: one
    // change, undone at once.
    loop("key Ctrl+A\nkey F5\nkey Right 2\nkey Enter\n", {kBox, kSay, read});
    EXPECT_EQ(queue()[0].nX1, 7);
    EXPECT_EQ(queue()[1].nX1, 10);
    loop("key Ctrl+A\nkey F5\nkey Right 2\nkey Enter\nkey Ctrl+Z\n", {kBox, kSay, read});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay, read}));

    // Ctrl+X cuts the block; Ctrl+Z brings it back.
    loop("key Ctrl+A\nkey Ctrl+X\n", {kBox, kSay, read});
    EXPECT_EQ(queue(), (std::vector<Entity>{read}));
    loop("key Ctrl+A\nkey Ctrl+X\nkey Ctrl+Z\n", {kBox, kSay, read});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay, read}));

    // Copied, then pasted into a new design at 3,0: the block's top left
    // corner (2,5) goes there, the Say keeps its place inside the box.
    loop("key Alt+A\nkey Ctrl+C\nkey Esc\nkey Alt+N\nkey y\nkey Down 3\nkey Ctrl+V\nkey Enter\n", {kBox, kSay, read});
    EXPECT_EQ(queue(), (std::vector<Entity>{
                           loaded(designio::makeRectangle(designio::EntityKind::DoubleBox, 3, 0, 11, 55, "W+/B")),
                           loaded(designio::makeSay(5, 3, "\"Name:\"", "Name:", ""))}));
}

}  // namespace
