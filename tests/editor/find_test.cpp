// Find: which entity holds a text, and which comes next in screen order.
#include "editor/find.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "designio/entity.h"
#include "support/param_name.h"

namespace {

using designio::Entity;

// Queue positions: 1 a box, 2 Say 3,8, 3 Say/Get 6,8 (cCity, @!), 4 Say 3,8
// again, 5 Say 1,0, 6 Read.
designio::EntityQueue design() {
    // Positions 1 to 6 as the comment above gives them. Two Says share cell 3,8, and the box has
    // only a colour, no text.
    designio::EntityQueue q;
    q.append(designio::makeRectangle(designio::EntityKind::DoubleBox, 0, 0, 20, 70, "W+/B"));
    q.append(designio::makeSay(3, 8, "\"Customer\"", "Customer", ""));
    q.append(designio::makeSayGet(6, 8, "\"City\"", "City", "", "cCity", "C", "@!", "", "", 20));
    q.append(designio::makeSay(3, 8, "\"Cust. no\"", "Cust. no", ""));
    q.append(designio::makeSay(1, 0, "\"customer list\"", "customer list", ""));
    q.append(designio::makeRead());
    return q;
}

// text is searched for from the cell row,col, after the queue position `after`, with 0 meaning
// from the top. found is the queue position expected, or nullopt when none matches.
struct FindCase {
    const char* name;
    const char* text;
    int row, col;
    size_t after;
    std::optional<size_t> found;
};

// Each case is named by paramName from its name, so a failure reads as the case described.
class FindNext : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindNext, GivesTheNextEntityInScreenOrder) {
    const FindCase& c = GetParam();
    EXPECT_EQ(editor::findNext(design(), c.text, c.row, c.col, c.after), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindNext,
    ::testing::Values(FindCase{"from the top the first row first, in any case", "CUST", 0, 0, 0, 5},
                      FindCase{"an entity on the pencil counts", "cust", 1, 0, 0, 5},
                      FindCase{"then the next row", "cust", 1, 0, 5, 2},
                      FindCase{"two on one cell in queue order", "cust", 3, 8, 2, 4},
                      FindCase{"after the last it wraps round", "cust", 3, 8, 4, 5},
                      FindCase{"a name", "ccity", 0, 0, 0, 3}, FindCase{"a picture", "@!", 0, 0, 0, 3},
                      FindCase{"the only one found again from itself", "city", 6, 8, 3, 3},
                      FindCase{"a text no entity holds", "Invoice", 0, 0, 0, std::nullopt},
                      FindCase{"a blank text finds nothing", "  ", 0, 0, 0, std::nullopt},
                      FindCase{"a colour is not searched", "W+/B", 0, 0, 0, std::nullopt}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

}  // namespace
