// The drawing order within a Read group.
#include "editor/order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designio/entity.h"
#include "support/param_name.h"

namespace {

using designio::Entity;

// Say 1..5 with Reads after the second and the fourth: "A B R C D R E".
designio::EntityQueue design() {
    // Positions are 1-based here: A=1, B=2, Read=3, C=4, D=5, Read=6, E=7. Every Say sits at row
    // 1, column 2, because only queue order matters to these tests.
    designio::EntityQueue q;
    for (const char* item : {"A", "B", "R", "C", "D", "R", "E"}) {
        if (std::string(item) == "R")
            q.append(designio::makeRead());
        else
            q.append(designio::makeSay(1, 2, std::string("\"") + item + "\"", item, ""));
    }
    return q;
}

std::string order(const designio::EntityQueue& q) {
    std::string out;
    // Spells the queue as one letter per entity: a Read as R and a Say by its parsed text. The
    // starting queue therefore reads ABRCDRE.
    for (const Entity& e : q) out += e.nKind == designio::EntityKind::Read ? "R" : e.cParsed();
    return out;
}

// pos is the 1-based position moved. front sends it to the end of its group, as the cases show,
// and false sends it to the start. after is the expected spelling and at is the position reorder
// returns.
struct OrderCase {
    const char* name;
    size_t pos;
    bool front;
    const char* after;
    size_t at;
};

class Reorder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Reorder, StaysInsideTheReadGroup) {
    const OrderCase& c = GetParam();
    designio::EntityQueue q = design();
    EXPECT_EQ(editor::reorder(q, c.pos, c.front), c.at);
    EXPECT_EQ(order(q), c.after);
}

// Group bounds decide each case. A at 1, in group 1..2, goes to 2 when sent to the front. E at 7
// is alone in 7..7 and stays. A Read at 3 stays at 3.
INSTANTIATE_TEST_SUITE_P(Cases, Reorder,
                         ::testing::Values(OrderCase{"A to the front of the first group", 1, true, "BARCDRE", 2},
                                           OrderCase{"B to the back of the first group", 2, false, "BARCDRE", 1},
                                           OrderCase{"C to the front stays before its Read", 4, true, "ABRDCRE", 5},
                                           OrderCase{"D to the back goes after the Read before it", 5, false, "ABRDCRE",
                                                     4},
                                           OrderCase{"E alone after the last Read stays", 7, false, "ABRCDRE", 7},
                                           OrderCase{"a Read stays", 3, true, "ABRCDRE", 3}),
                         [](const auto& p) { return test_support::paramName(p.param.name); });

// positions lists several 1-based positions moved in one call. at holds their new positions, in
// the same order as positions.
struct OrderAllCase {
    const char* name;
    std::vector<size_t> positions;
    bool front;
    const char* after;
    std::vector<size_t> at;
};

class ReorderAll : public ::testing::TestWithParam<OrderAllCase> {};

TEST_P(ReorderAll, MovesEachWithinItsGroupKeepingTheirOrder) {
    const OrderAllCase& c = GetParam();
    designio::EntityQueue q = design();
    EXPECT_EQ(editor::reorderAll(q, c.positions, c.front), c.at);
    EXPECT_EQ(order(q), c.after);
}

// Moved entities keep their relative order. A and B at 1 and 2 already fill group 1..2, so nothing
// moves. With 2, 3 and 4 sent to the front, B is already last in its group, the Read stays at 3,
// and only C goes from 4 to 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReorderAll,
    ::testing::Values(OrderAllCase{"A and C to the front of their groups", {1, 4}, true, "BARDCRE", {2, 5}},
                      OrderAllCase{"B and D to the back of their groups", {2, 5}, false, "BARDCRE", {1, 4}},
                      OrderAllCase{"A and B to the front keep their order", {1, 2}, true, "ABRCDRE", {1, 2}},
                      OrderAllCase{"C, D and E to the back", {4, 5, 7}, false, "ABRCDRE", {4, 5, 7}},
                      OrderAllCase{"a Read among them stays", {2, 3, 4}, true, "ABRDCRE", {2, 3, 5}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

// readGroup gives the first and last positions of the run that holds the given position, bounded
// by the Reads at 3 and 6. A Read's own position, such as 6, forms a one-entry group.
TEST(ReadGroup, RunsFromAfterOneReadToBeforeTheNext) {
    const designio::EntityQueue q = design();
    EXPECT_EQ(editor::readGroup(q, 1), (std::pair<size_t, size_t>{1, 2}));
    EXPECT_EQ(editor::readGroup(q, 5), (std::pair<size_t, size_t>{4, 5}));
    EXPECT_EQ(editor::readGroup(q, 6), (std::pair<size_t, size_t>{6, 6}));
    EXPECT_EQ(editor::readGroup(q, 7), (std::pair<size_t, size_t>{7, 7}));
}

}  // namespace
