// The READ order: numbering, moving a field within its READ, ordering by
// screen position, and what a field may not pass.
#include "designio/read_order.h"

#include <gtest/gtest.h>

#include "designio/codegen.h"
#include "fixtures.h"
#include "support/param_name.h"

namespace designio {
namespace {

using test::pad;

Entity field(const std::string& name, int row, int col) {
    // Each test field has the label "name:", type C and width 5.
    return makeSayGet(row, col, "\"" + name + ":\"", "", "", pad(name, 20), "C", "", "", "", 5);
}

// The names of the Say/Gets, and "|" for each Read, in queue order.
std::string names(const EntityQueue& q) {
    std::string out;
    for (const Entity& e : q) {
        // cVar() is padded, so only the text before the first space is kept. Every entity other
        // than a Say/Get or a Read shows as "*".
        if (e.nKind == EntityKind::SayGet)
            out += std::string(e.cVar().substr(0, e.cVar().find(' '))) + " ";
        else if (e.nKind == EntityKind::Read)
            out += "| ";
        else
            out += "* ";
    }
    return out;
}

EntityQueue queueOf(std::initializer_list<Entity> entities) {
    EntityQueue q;
    for (const Entity& e : entities) q.append(e);
    return q;
}

// Index 0 is unused, and each Say/Get gets its 1-based number within the READ that follows it. The
// Say, both Reads and field d, which no Read follows, get 0.
TEST(ReadOrder, NumbersTheFieldsOfEachRead) {
    const EntityQueue q = queueOf({field("a", 1, 1), makeSay(9, 9, "\"x\"", "", ""), field("b", 2, 1), makeRead(),
                                   field("c", 3, 1), makeRead(), field("d", 4, 1)});
    EXPECT_EQ(readOrder(q), (std::vector<size_t>{0, 1, 0, 2, 0, 1, 0, 0}));
}

struct MoveCase {
    const char* name;
    EntityQueue before;
    // 1-based queue position of the field to move.
    size_t pos;
    // The step counts fields, so +1 moves past the next field, not the next entity.
    int step;
    std::string after;  // "" when refused
    std::string why;
};

class MoveInReadOrder : public testing::TestWithParam<MoveCase> {};

// A refused move returns 0, explains itself in why and leaves the queue untouched.
TEST_P(MoveInReadOrder, MovesOrSaysWhyNot) {
    EntityQueue q = GetParam().before;
    const std::string start = names(q);
    std::string why;
    const size_t moved = moveInReadOrder(q, GetParam().pos, GetParam().step, why);
    if (GetParam().after.empty()) {
        EXPECT_EQ(moved, 0u);
        EXPECT_EQ(why, GetParam().why);
        EXPECT_EQ(names(q), start) << "unchanged";
    } else {
        EXPECT_NE(moved, 0u) << why;
        EXPECT_EQ(names(q), GetParam().after);
    }
}

// Rows 10 to 12, columns 10 to 30, so the field at 11,12 lies inside it.
const Entity kBox = makeRectangle(EntityKind::SingleBox, 10, 10, 12, 30, "");

INSTANTIATE_TEST_SUITE_P(
    Fields, MoveInReadOrder,
    testing::Values(MoveCase{"later past a Say that does not overlap",
                             queueOf({field("a", 1, 1), makeSay(9, 9, "\"x\"", "", ""), field("b", 2, 1), makeRead()}),
                             1, +1, "* b a | ", ""},
                    MoveCase{"earlier", queueOf({field("a", 1, 1), field("b", 2, 1), makeRead()}), 2, -1, "b a | ", ""},
                    MoveCase{"never out of its READ",
                             queueOf({field("a", 1, 1), makeRead(), field("b", 2, 1), makeRead()}), 1, +1, "",
                             "it is the last field of its READ"},
                    MoveCase{"never past a Default Color",
                             queueOf({field("a", 1, 1), makeDefaultColor("W/B"), field("b", 2, 1), makeRead()}), 1, +1,
                             "", "a Default Color is in the way"},
                    MoveCase{"never past an entity it overlaps",
                             queueOf({field("a", 11, 12), kBox, field("b", 2, 1), makeRead()}), 1, +1, "",
                             "it overlaps the Single Box in the way"},
                    MoveCase{"the first field stays first", queueOf({field("a", 1, 1), field("b", 2, 1)}), 1, -1, "",
                             "it is the first field of its READ"},
                    MoveCase{"not a field", queueOf({makeRead()}), 1, +1, "", "no field here"}),
    [](const testing::TestParamInfo<MoveCase>& param) { return test_support::paramName(param.param.name); });

// Within each READ the fields are sorted by row, then column. In the first READ that turns c(5,1),
// a(1,9), b(1,40) into a b c.
TEST(ReadOrder, ByPositionSortsEachReadAndTheCodeFollows) {
    EntityQueue q = queueOf({field("c", 5, 1), field("a", 1, 9), field("b", 1, 40), makeRead(), field("e", 9, 1),
                             makeDefaultColor("W/N"), field("d", 2, 1), makeRead()});
    // In the second READ, d at row 2 would come before e but cannot pass the Default Color; the
    // test expects 1.
    EXPECT_EQ(orderByPosition(q), 1u) << "d cannot pass the Default Color";
    EXPECT_EQ(names(q), "a b c | e * d | ");
    // The generated GET lines follow the new queue order.
    const std::string code = generateCode(q, CodeSettings{});
    EXPECT_LT(code.find("GET a"), code.find("GET b"));
    EXPECT_LT(code.find("GET b"), code.find("GET c"));
}

}  // namespace
}  // namespace designio
