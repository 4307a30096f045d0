/*
 * Checks the entity model: the `make…` helpers that fill an `Entity` with the coordinates each
 * kind stores, per-field text access through `setField` and `field`, the 1-based `EntityQueue`
 * operations with their bounds, and `queueLine`, which formats one entity as a fixed-width line
 * for the queue browser.
 */
#include "designio/entity.h"

#include <gtest/gtest.h>

namespace designio {
namespace {

// Reduces a queue to its kinds so that whole orderings can be compared in one assertion.
std::vector<EntityKind> kinds(const EntityQueue& q) {
    std::vector<EntityKind> out;
    for (const Entity& e : q) out.push_back(e.nKind);
    return out;
}

TEST(Entity, RecordsAsTheFormsStoreThem) {
    // A horizontal line repeats its row as Y2, and a vertical line repeats its column as X2, so
    // both are stored as two-corner shapes.
    EXPECT_EQ(makeHorizontalLine(3, 4, 9, "W/B"), Entity(EntityKind::HorizontalLine, 3, 4, 3, 9, "W/B"));
    EXPECT_EQ(makeVerticalLine(3, 4, 9, ""), Entity(EntityKind::VerticalLine, 3, 4, 9, 4));
    // Entities with no screen position, `Read` and `DefaultColor`, store -1 in all four
    // coordinates.
    EXPECT_EQ(makeRead(), Entity(EntityKind::Read, -1, -1, -1, -1));
    EXPECT_EQ(makeDefaultColor("W/N"), Entity(EntityKind::DefaultColor, -1, -1, -1, -1, "W/N"));
    Entity say = makeSay(4, 8, "\"Name:\"", "Name:", "");
    // A Say has only a start cell, so its second corner is -1.
    EXPECT_EQ(say.nY2, -1);
    EXPECT_EQ(say.nX2, -1);
    EXPECT_EQ(say.cParsed(), "Name:");
    Entity placeholder = makePlaceholder(EntityKind::SayGet);
    // A placeholder has all coordinates 0, an empty type and size 0, unlike the -1 coordinates
    // that `makeRead` uses.
    EXPECT_EQ(placeholder, Entity(EntityKind::SayGet, 0, 0, 0, 0));
    EXPECT_EQ(placeholder.cType(), "");
    EXPECT_EQ(placeholder.nSize, 0);
}

TEST(Entity, FieldsKeepTheirOwnTexts) {
    Entity e(EntityKind::SayGet, 1, 2, -1, -1, "W/B", "\"x\"", "x", "cVar", "C", "@!", "lWhen", "lValid", 20);
    // Each `setField` call replaces only its own text, and a longer value does not overwrite the
    // fields after it.
    e.setField(Entity::kParsed, "a longer parsed text");
    e.setField(Entity::kColor, "");
    e.setField(Entity::kValid, "v");
    // The fields in `Entity::Field` order: colour, text, parsed, var, type, picture, when, valid.
    const std::string_view expected[] = {"", "\"x\"", "a longer parsed text", "cVar", "C", "@!", "lWhen", "v"};
    for (int f = 0; f < Entity::kFieldCount; ++f) EXPECT_EQ(e.field(Entity::Field(f)), expected[f]) << f;
}

TEST(EntityQueue, OperationsCountFromOne) {
    EntityQueue q;
    EXPECT_TRUE(q.empty());
    q.append(makeRead());
    q.append(makeDefaultColor("W/N"));
    q.append(makeSay(1, 1, "\"a\"", "a", ""));
    EXPECT_EQ(kinds(q), (std::vector<EntityKind>{EntityKind::Read, EntityKind::DefaultColor, EntityKind::Say}));

    // Inserting at position 3 of a 3-entity queue puts the `Scroll` before the Say, which moves to
    // position 4.
    EXPECT_TRUE(q.insertPlaceholder(3, EntityKind::Scroll));
    EXPECT_EQ(kinds(q), (std::vector<EntityKind>{EntityKind::Read, EntityKind::DefaultColor, EntityKind::Scroll,
                                                 EntityKind::Say}));
    EXPECT_EQ(q.at(3), makePlaceholder(EntityKind::Scroll));
    EXPECT_TRUE(q.insertPlaceholder(5, EntityKind::Read));  // one past the end appends
    // With 5 entities, 6 would append, but 7 is past it and is refused. Position 0 is refused
    // because positions start at 1.
    EXPECT_FALSE(q.insertPlaceholder(7, EntityKind::Read));
    EXPECT_FALSE(q.insertPlaceholder(0, EntityKind::Read));

    EXPECT_TRUE(q.store(2, makeDefaultColor("N/W")));
    EXPECT_EQ(q.at(2).cColor(), "N/W");
    // `store` with -1 appends, which takes the queue from 5 to 6 entities.
    EXPECT_TRUE(q.store(-1, makeRead()));
    EXPECT_EQ(q.size(), 6u);
    // `store` accepts only existing positions 1..6 or -1. `replace` likewise refuses a position
    // past the end.
    EXPECT_FALSE(q.store(7, makeRead()));
    EXPECT_FALSE(q.store(0, makeRead()));
    EXPECT_FALSE(q.replace(7, makeRead()));

    // Removing position 1 moves every later entity down by one.
    EXPECT_TRUE(q.remove(1));
    EXPECT_EQ(kinds(q), (std::vector<EntityKind>{EntityKind::DefaultColor, EntityKind::Scroll, EntityKind::Say,
                                                 EntityKind::Read, EntityKind::Read}));
    // After the removal only 5 entities remain, so position 6 is out of range.
    EXPECT_FALSE(q.remove(6));
    while (!q.empty()) EXPECT_TRUE(q.remove(q.size()));
    // Removing from an empty queue fails instead of doing nothing.
    EXPECT_FALSE(q.remove(1));
}

TEST(Entity, QueueBrowserLines) {
    // The line is the kind name in 14 columns, then each coordinate right-aligned in 4 columns,
    // then the text columns, which are blank here.
    EXPECT_EQ(queueLine(makeRead()), "Read            -1  -1  -1  -1" + std::string(43, ' '));
    EXPECT_EQ(queueLine(makePlaceholder(EntityKind::Say)), "Say              0   0   0   0" + std::string(43, ' '));
    // The colour, parsed text and variable name are all longer than their columns, so this case
    // shows how each one is cut.
    Entity sayGet = makeSayGet(6, 8, "\"Code :\"", "Code : a long parsed text", "GR+/B and a long colour",
                               "cAVeryLongVariableNm", "C", "", "", "", 10);
    std::string line = queueLine(sayGet);
    // The colour is cut to 10 columns ("GR+/B and "), the parsed text (not the source text) is
    // shown cut, the variable is cut to 12 ("cAVeryLongVa"), and the type "C" is the last column.
    EXPECT_EQ(line, "Say/Get          6   8  -1  -1  GR+/B and Code : a long p    cAVeryLongVaC");
    EXPECT_EQ(line.size(), 74u);
    EXPECT_EQ(queueLine(makeRectangle(EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B")).substr(0, 42),
              "Double Box       2   5  10  60  W+/B      ");
    // An unknown kind (10) gets a blank name but keeps the full line width of 74.
    EXPECT_EQ(queueLine(Entity(EntityKind(10), 1, 2, 3, 4, "", "", "", "", " ")).substr(0, 14), std::string(14, ' '));
    EXPECT_EQ(queueLine(Entity(EntityKind(10), 1, 2, 3, 4, "", "", "", "", " ")).size(), 74u);
}

}  // namespace
}  // namespace designio
