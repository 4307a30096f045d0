// F7: the READ order shown over the fields and changed with +, - and S; the
// queue browser's + and -.
#include "editor/read_order_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/editor.h"
#include "editor_rig.h"
#include "platform/strings.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using editor::testing::Rig;

Entity field(const std::string& name, int row, int col) {
    return designio::makeSayGet(row, col, "\"" + name + ":\"", "", "", platform::padr(name, 20), "C", "", "", "", 5);
}

class ReadOrderView : public test_support::ScratchDirTest {
protected:
    // The editor loop over `design`, the pencil at design 0,0, driven by `script`.
    void loop(const std::string& script, const std::vector<Entity>& design) {
        rig_ = std::make_unique<Rig>(dir_, script);
        rig_->loop(design);
    }
    // The queue's names ("|" a Read).
    std::string names() const {
        std::string out;
        for (const Entity& e : rig_->ed.state.aQueue)
            out += e.nKind == designio::EntityKind::Read ? "| " : std::string(e.cVar().substr(0, 1)) + " ";
        return out;
    }
    std::string dump(const std::string& name) const { return "dump \"" + (dir_ / name).string() + "\"\n"; }
    std::unique_ptr<Rig> rig_;
};

const std::vector<Entity> kBackwards = {field("c", 6, 2), field("b", 4, 2), field("a", 2, 2), designio::makeRead()};

TEST_F(ReadOrderView, NumbersShowAndSOrdersByPositionAsOneUndoStep) {
    loop("key F7\n" + dump("before.txt") + "key S\n" + dump("sorted.txt") + "key Esc\n", kBackwards);
    EXPECT_EQ(names(), "a b c | ");
    // Each field's number over its first cell (design row r is screen row r + 4).
    auto rowOf = [&](const std::string& file, int r) {
        const std::string text = get(file);
        size_t at = 0;
        for (int i = 0; i < r; ++i) at = text.find('\n', at) + 1;
        return text.substr(at, text.find('\n', at) - at);
    };
    EXPECT_EQ(rowOf("before.txt", 6).substr(2, 2), "3C") << "a is read third";
    EXPECT_EQ(rowOf("sorted.txt", 6).substr(2, 2), "1C") << "a is read first";
    EXPECT_EQ(rowOf("sorted.txt", 10).substr(2, 2), "3C") << "c is read third";

    loop("key F7\nkey S\nkey Esc\nkey Ctrl+Z\n", kBackwards);
    EXPECT_EQ(names(), "c b a | ") << "undo puts the old order back";
}

TEST_F(ReadOrderView, PlusAndMinusMoveTheFieldUnderThePencil) {
    // The pencil on field a (design 2,2): - moves it before b, again before c.
    loop("key Down 2\nkey Right 2\nkey F7\nkey -\nkey -\nkey -\nkey Esc\n", kBackwards);
    EXPECT_EQ(names(), "a c b | ");
    loop("key Down 2\nkey Right 2\nkey F7\nkey -\nkey -\nkey -\n" + dump("refused.txt") + "key Esc\n", kBackwards);
    EXPECT_NE(get("refused.txt").find("The field cannot move: it is the first field of its READ"), std::string::npos);
}

TEST_F(ReadOrderView, TheBrowserMovesTheHighlightedEntity) {
    loop("key F10\nkey +\nkey +\nkey Esc\n", kBackwards);
    EXPECT_EQ(names(), "b a c | ") << "c went two places down";
}

}  // namespace
