// Where entities lie: which entity a cell shows, what a block holds, how far
// a move may go.
#include "editor/geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "support/param_name.h"

namespace {

using designio::Entity;
using editor::Extent;
using editor::Offset;

// A double-line box with rows 2 to 10 and columns 5 to 60; in the cases below only its border is
// hit, since 3,30 inside it finds nothing, while 10,30 on its bottom edge does.
const Entity kBox = designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B");
// A Scroll over rows 12 to 20 and the full width 0 to 79; unlike the box, a cell inside it such as
// 15,40 counts as a hit.
const Entity kScroll = designio::makeRectangle(designio::EntityKind::Scroll, 12, 0, 20, 79, "");
// "Name:" is five letters from column 8, so the Say covers columns 8 to 12 on row 4: 4,12 hits it
// and 4,13 does not.
const Entity kSay = designio::makeSay(4, 8, "\"Name:\"", "Name:", "");
// The prompt "Code :" starts at column 8, and the cases show the Say/Get reaching through its
// field to column 24 on row 6, with 6,25 already outside.
const Entity kSayGet = designio::makeSayGet(6, 8, "\"Code :\"", "Code :", "", "cCode", "C", "", "", "", 10);
// A horizontal line on row 8 from column 6 to 59, lying inside the box; at 8,5 the box's left edge
// is hit instead, since the line starts one column later.
const Entity kLine = designio::makeHorizontalLine(8, 6, 59, "");

struct HitCase {
    const char* name;
    int row, col;
    // Positions count from 1 in append order, so 1 is the box and 5 is the line; nullopt means no
    // entity shows at the cell.
    std::optional<size_t> topmost;  // position in {box, scroll, say, sayget, line}
};

class TopmostAt : public ::testing::TestWithParam<HitCase> {};

TEST_P(TopmostAt, FindsTheEntityTheCellShows) {
    designio::EntityQueue q;
    // The append order fixes the positions the cases expect.
    for (const Entity& e : {kBox, kScroll, kSay, kSayGet, kLine}) q.append(e);
    EXPECT_EQ(editor::topmostAt(q, GetParam().row, GetParam().col), GetParam().topmost);
}

INSTANTIATE_TEST_SUITE_P(Cells, TopmostAt,
                         ::testing::Values(HitCase{"box corner 2,5", 2, 5, 1}, HitCase{"box edge 10,30", 10, 30, 1},
                                           HitCase{"inside the box 3,30 is empty", 3, 30, std::nullopt},
                                           HitCase{"inside the scroll 15,40", 15, 40, 2},
                                           HitCase{"say start 4,8", 4, 8, 3}, HitCase{"say end 4,12", 4, 12, 3},
                                           HitCase{"after the say 4,13", 4, 13, std::nullopt},
                                           HitCase{"sayget field end 6,24", 6, 24, 4},
                                           HitCase{"sayget past field 6,25", 6, 25, std::nullopt},
                                           HitCase{"line over the box edge 8,5", 8, 5, 1},
                                           HitCase{"line 8,6 over the box", 8, 6, 5}),
                         [](const auto& p) { return test_support::paramName(p.param.name); });

TEST(EntitiesInside, TakesOnlyWhatLiesWhollyInside) {
    designio::EntityQueue q;
    for (const Entity& e : {kBox, kSay, kSayGet, designio::makeRead(), kLine}) q.append(e);
    // spanning gets its corners bottom row first, yet the Say on row 4 and the Say/Get on row 6
    // are still taken, so the area spans rows 3 to 7 and columns 0 to 30 whichever corner comes
    // first.
    EXPECT_EQ(editor::entitiesInside(q, editor::spanning(7, 0, 3, 30)), (std::vector<size_t>{2, 3}))
        << "the Say and the Say/Get; not the box, the line nor the Read";
    // Even the whole design area, rows 0 to 24 and columns 0 to 79, leaves out position 4, the
    // Read, which has no place on the screen.
    EXPECT_EQ(editor::entitiesInside(q, {0, 0, 24, 79}), (std::vector<size_t>{1, 2, 3, 5}));
    EXPECT_TRUE(editor::entitiesInside(q, {4, 8, 4, 11}).empty()) << "the Say's last letter is outside";
}

struct ClampCase {
    const char* name;
    Entity e;
    Offset wanted, got;
};

class ClampOffset : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampOffset, KeepsTheEntityInTheDesignArea) {
    EXPECT_EQ(editor::clampOffset({GetParam().e}, GetParam().wanted), GetParam().got);
}

// The design area is rows 0 to 24 and columns 0 to 79: the box's bottom right at 10,60 may go down
// 14 and right 19, its top left at 2,5 up 2 and left 5.
INSTANTIATE_TEST_SUITE_P(
    Moves, ClampOffset,
    ::testing::Values(ClampCase{"box within", kBox, {3, 4}, {3, 4}},
                      ClampCase{"box past the bottom right", kBox, {30, 30}, {14, 19}},
                      ClampCase{"box past the top left", kBox, {-5, -9}, {-2, -5}},
                      ClampCase{"say to the last column", kSay, {0, 100}, {0, 67}},
                      ClampCase{"say get keeps its field inside", kSayGet, {0, 100}, {0, 55}},
                      ClampCase{"read never moves", designio::makeRead(), {3, 3}, {0, 0}},
                      ClampCase{"outside already stays put",
                                designio::makeRectangle(designio::EntityKind::Scroll, 20, 0, 30, 79, ""),
                                {2, 0},
                                {0, 0}},
                      ClampCase{"outside already may come back",
                                designio::makeRectangle(designio::EntityKind::Scroll, 20, 0, 30, 79, ""),
                                {-3, 0},
                                {-3, 0}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

TEST(Shifted, MovesTheCoordinatesTheKindUses) {
    const Entity box = editor::shifted(kBox, {1, 2});
    EXPECT_EQ((std::vector<int>{box.nY1, box.nX1, box.nY2, box.nX2}), (std::vector<int>{3, 7, 11, 62}));
    const Entity say = editor::shifted(kSay, {1, 2});
    // A Say uses only its start, so row 4 and column 8 become 5 and 10 while nY2 and nX2 stay at
    // -1.
    EXPECT_EQ((std::vector<int>{say.nY1, say.nX1, say.nY2, say.nX2}), (std::vector<int>{5, 10, -1, -1}));
    EXPECT_EQ(editor::shifted(designio::makeRead(), {1, 2}), designio::makeRead());
    EXPECT_EQ(say.cText(), kSay.cText());
}

// Wraps text in double quotes as the expression and keeps it as the shown text, so equal arguments
// build equal Says.
Entity say(int row, int col, const std::string& text) {
    return designio::makeSay(row, col, "\"" + text + "\"", text, "");
}

struct AlignCase {
    const char* name;
    editor::Alignment how;
    std::vector<Entity> before, after;
};

class Aligned : public ::testing::TestWithParam<AlignCase> {};

// aligned takes the entities in their given order and returns them moved; the cases compare the
// whole results with ==.
TEST_P(Aligned, LinesTheEntitiesUp) { EXPECT_EQ(editor::aligned(GetParam().before, GetParam().how), GetParam().after); }

// Three Says: "Name:" at 2,10 (10..14), "Code" at 4,14 (14..17), "Customer"
// at 8,12 (12..19).
const std::vector<Entity> kThree = {say(2, 10, "Name:"), say(4, 14, "Code"), say(8, 12, "Customer")};
using editor::Alignment;

// Right puts every right edge on column 19, Customer's; Top and Bottom use rows 2 and 8;
// CentreAcross uses 12, the first's middle, giving Code (4 letters) 11 and Customer (8) 9;
// SpreadDown keeps the outer rows 2 and 8 and puts the middle one at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Aligned,
    ::testing::Values(
        AlignCase{
            "left edges", Alignment::Left, kThree, {say(2, 10, "Name:"), say(4, 10, "Code"), say(8, 10, "Customer")}},
        AlignCase{
            "right edges", Alignment::Right, kThree, {say(2, 15, "Name:"), say(4, 16, "Code"), say(8, 12, "Customer")}},
        AlignCase{
            "top edges", Alignment::Top, kThree, {say(2, 10, "Name:"), say(2, 14, "Code"), say(2, 12, "Customer")}},
        AlignCase{"bottom edges",
                  Alignment::Bottom,
                  kThree,
                  {say(8, 10, "Name:"), say(8, 14, "Code"), say(8, 12, "Customer")}},
        AlignCase{"centre columns on the first's",
                  Alignment::CentreAcross,
                  kThree,
                  {say(2, 10, "Name:"), say(4, 11, "Code"), say(8, 9, "Customer")}},
        AlignCase{"even down",
                  Alignment::SpreadDown,
                  kThree,
                  {say(2, 10, "Name:"), say(5, 14, "Code"), say(8, 12, "Customer")}},
        AlignCase{"even across, the odd column to the first gap",
                  Alignment::SpreadAcross,
                  {say(1, 0, "Name:"), say(3, 10, "Code"), say(5, 40, "Customer")},
                  {say(1, 0, "Name:"), say(3, 21, "Code"), say(5, 40, "Customer")}},
        AlignCase{"kept inside the design area",
                  Alignment::Right,
                  {designio::makeHorizontalLine(1, 0, 49, ""), say(3, 10, "Code")},
                  {designio::makeHorizontalLine(1, 0, 49, ""), say(3, 46, "Code")}},
        AlignCase{"a Read stays and one entity is no line",
                  Alignment::Left,
                  {say(2, 10, "Name:"), designio::makeRead()},
                  {say(2, 10, "Name:"), designio::makeRead()}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

}  // namespace
