// The cells an entity covers on the design area, kind by kind.
#include "designio/footprint.h"

#include <gtest/gtest.h>

#include <optional>

#include "designio/entity.h"
#include "support/param_name.h"

namespace {

using designio::Entity;
using designio::EntityKind;
using designio::Footprint;

// One footprint case: an entity, the rectangle `footprint` should return (or none), and one cell
// with whether `coversCell` reports it.
struct FootprintCase {
    const char* name;
    Entity entity;
    std::optional<Footprint> footprint;
    // The cell is chosen to show an edge: a corner that is drawn, or an inside cell that a frame
    // leaves alone.
    int row, col;  // a cell inside the footprint that the entity does or does not show on
    bool covered;
};

class Footprints : public ::testing::TestWithParam<FootprintCase> {};

// `footprint` gives the bounding rectangle, while `coversCell` decides about a single cell, so a
// box frame has a footprint but does not cover its inside.
TEST_P(Footprints, GiveTheCellsTheKindDraws) {
    const FootprintCase& c = GetParam();
    EXPECT_EQ(designio::footprint(c.entity), c.footprint);
    EXPECT_EQ(designio::coversCell(c.entity, c.row, c.col), c.covered);
}

// Traced widths: "Name:" is 5 bytes from column 8, so it ends at column 12. "Code :" (6 bytes)
// from 8, one blank, then a field of size 10, gives 8 + 6 + 1 + 10 - 1 = 24. The huge size is cut
// at column 256, so a footprint can reach past the design area.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Footprints,
    ::testing::Values(
        FootprintCase{"box frame", designio::makeRectangle(EntityKind::DoubleBox, 2, 5, 10, 60, ""),
                      Footprint{2, 5, 10, 60}, 10, 30, true},
        FootprintCase{"box inside is not its own", designio::makeRectangle(EntityKind::SingleBox, 2, 5, 10, 60, ""),
                      Footprint{2, 5, 10, 60}, 5, 30, false},
        FootprintCase{"Scroll covers its inside", designio::makeRectangle(EntityKind::Scroll, 2, 5, 10, 60, ""),
                      Footprint{2, 5, 10, 60}, 5, 30, true},
        FootprintCase{"box upside down draws nothing", designio::makeRectangle(EntityKind::DoubleBox, 10, 5, 2, 60, ""),
                      std::nullopt, 5, 30, false},
        FootprintCase{"horizontal line", designio::makeHorizontalLine(8, 6, 59, ""), Footprint{8, 6, 8, 59}, 8, 59,
                      true},
        FootprintCase{"vertical line", designio::makeVerticalLine(3, 40, 9, ""), Footprint{3, 40, 9, 40}, 9, 40, true},
        FootprintCase{"Say its text", designio::makeSay(4, 8, "\"Name:\"", "Name:", ""), Footprint{4, 8, 4, 12}, 4, 12,
                      true},
        FootprintCase{"empty Say one cell", designio::makeSay(4, 8, "\"\"", "", ""), Footprint{4, 8, 4, 8}, 4, 8, true},
        FootprintCase{"Say/Get text and field",
                      designio::makeSayGet(6, 8, "\"Code :\"", "Code :", "", "cCode", "C", "", "", "", 10),
                      Footprint{6, 8, 6, 24}, 6, 24, true},
        FootprintCase{"Say/Get date field", designio::makeSayGet(6, 0, "\"D\"", "D", "", "dDay", "D", "", "", "", 8),
                      Footprint{6, 0, 6, 9}, 6, 9, true},
        FootprintCase{"Say/Get huge size cut", designio::makeSayGet(0, 0, "\"\"", "", "", "c", "C", "", "", "", 100000),
                      Footprint{0, 0, 0, 256}, 0, 70, true},
        FootprintCase{"Read nothing", designio::makeRead(), std::nullopt, 0, 0, false},
        FootprintCase{"unknown kind nothing", Entity(EntityKind(12), 1, 1, 2, 2), std::nullopt, 1, 1, false}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

TEST(DesignArea, IsTheScreenOfTheGeneratedProgram) {
    // The last row and last column are inside; `kRows` and `kColumns` themselves and -1 are
    // outside.
    EXPECT_TRUE(designio::insideDesign(designio::kLastRow, designio::kLastColumn));
    EXPECT_FALSE(designio::insideDesign(designio::kRows, 0));
    EXPECT_FALSE(designio::insideDesign(0, designio::kColumns));
    EXPECT_FALSE(designio::insideDesign(-1, 0));
}

}  // namespace
