// The undo history: random edits against a list of the queue's states, and
// the names a change is given.
#include "editor/undo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/geometry.h"
#include "editor/order.h"
#include "support/param_name.h"

namespace {

using designio::Entity;
using designio::EntityQueue;
using editor::History;

std::vector<Entity> records(const EntityQueue& q) { return {q.begin(), q.end()}; }

// A random entity of any kind, with texts of every width.
Entity randomEntity(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string text = "\"" + std::string(size_t(pick(0, 12)), char('a' + pick(0, 25))) + "\"";
    const std::string parsed = text.substr(1, text.size() - 2);
    switch (pick(1, 9)) {
    case 1:
        return designio::makeRectangle(designio::EntityKind::Scroll, pick(0, 24), pick(0, 79), pick(0, 24), pick(0, 79),
                                       "");
    case 2:
        return designio::makeRectangle(designio::EntityKind::DoubleBox, pick(0, 12), pick(0, 40), pick(12, 24),
                                       pick(40, 79), "W+/B");
    case 3: return designio::makeRectangle(designio::EntityKind::SingleBox, 1, 1, 3, 3, "R/W");
    case 4: return designio::makeHorizontalLine(pick(0, 24), pick(0, 40), pick(40, 79), "");
    case 5: return designio::makeVerticalLine(pick(0, 12), pick(0, 79), pick(12, 24), "W/B");
    case 6: return designio::makeSay(pick(0, 24), pick(0, 79), text, parsed, pick(0, 1) ? "GR+/B" : "");
    case 7:
        return designio::makeSayGet(pick(0, 24), pick(0, 70), text, parsed, "", "cVar                ", "C",
                                    std::string(20, ' '), std::string(120, ' '), std::string(120, ' '), pick(0, 99999));
    case 8: return designio::makeRead();
    default: return designio::makeDefaultColor(pick(0, 1) ? "W/N" : "");
    }
}

// One edit of any sort the editor makes: a form's append or replace, the
// browser's insert and delete, a move of some entities, a copy, a block
// deletion, a resize by a corner, an alignment, a paste before the last
// Read, an entity or a selection brought to the front or sent to the back.
void randomEdit(std::mt19937& rng, EntityQueue& q) {
    auto pick = [&](size_t lo, size_t hi) { return std::uniform_int_distribution<size_t>(lo, hi)(rng); };
    const size_t n = q.size();
    switch (n == 0 ? 0 : pick(0, 9)) {
    case 0: q.append(randomEntity(rng)); break;
    case 1: q.replace(pick(1, n), randomEntity(rng)); break;
    case 2: q.insertPlaceholder(pick(1, n + 1), designio::EntityKind(pick(1, 9))); break;
    case 3: q.remove(pick(1, n)); break;
    case 4: {  // a block move
        const editor::Offset by{int(pick(0, 10)) - 5, int(pick(0, 20)) - 10};
        for (size_t pos = pick(1, n); pos <= n; pos += pick(1, 4)) q.replace(pos, editor::shifted(q.at(pos), by));
        break;
    }
    case 6: {  // a corner dragged
        const size_t pos = pick(1, n);
        const Entity& e = q.at(pos);
        q.replace(pos, editor::resized(e, e.nY2, e.nX2, int(pick(0, 24)), int(pick(0, 79))));
        break;
    }
    case 7: {  // an alignment of a run of entities
        const size_t first = pick(1, n), last = std::min(n, first + pick(0, 4));
        std::vector<Entity> run;
        for (size_t pos = first; pos <= last; ++pos) run.push_back(q.at(pos));
        run = editor::aligned(run, editor::Alignment(pick(0, 7)));
        for (size_t pos = first; pos <= last; ++pos) q.replace(pos, run[pos - first]);
        break;
    }
    case 8: {  // a paste before the last Read
        size_t at = n + 1;
        for (size_t pos = n; pos >= 1; --pos)
            if (q.at(pos).nKind == designio::EntityKind::Read) {
                at = pos;
                break;
            }
        for (size_t k = pick(1, 3); k > 0; --k) q.insert(at++, randomEntity(rng));
        break;
    }
    case 9: editor::reorder(q, pick(1, n), pick(0, 1) == 1); break;
    case 5: {  // a selection of scattered entities brought to the front or sent to the back
        std::vector<size_t> chosen;
        for (size_t pos = pick(1, n); pos <= n; pos += pick(1, 5)) chosen.push_back(pos);
        editor::reorderAll(q, chosen, pick(0, 1) == 1);
        break;
    }
    default: {  // a block copy, then a deletion in front of it
        const size_t first = pick(1, n);
        for (size_t pos = first; pos <= std::min(n, first + 3); ++pos) q.append(q.at(pos));
        q.remove(pick(1, q.size()));
        break;
    }
    }
}

class RandomEdits : public ::testing::TestWithParam<unsigned> {};

// Edits, undos and redos in random order: after every step the queue is
// exactly the state the list of states says, record for record.
TEST_P(RandomEdits, UndoAndRedoGiveBackEveryState) {
    std::mt19937 rng(GetParam());
    History history;
    EntityQueue q;
    std::vector<std::vector<Entity>> states{records(q)};
    size_t at = 0;  // the state the queue is in
    for (int step = 0; step < 600; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 9)(rng);
        if (action < 6) {
            const EntityQueue before = q;
            randomEdit(rng, q);
            history.record(before, q);
            if (records(q) != records(before)) {
                states.resize(at + 1);
                states.push_back(records(q));
                ++at;
            }
        } else if (action < 8) {
            EXPECT_EQ(history.undo(q).has_value(), at > 0);
            if (at > 0) --at;
        } else {
            EXPECT_EQ(history.redo(q).has_value(), at + 1 < states.size());
            if (at + 1 < states.size()) ++at;
        }
        ASSERT_EQ(records(q), states[at]) << "step " << step;
    }
    // Everything undone, back to the empty design, then everything redone.
    while (history.undo(q)) ASSERT_EQ(records(q), states[--at]);
    EXPECT_EQ(at, 0u);
    while (history.redo(q)) ASSERT_EQ(records(q), states[++at]);
    EXPECT_EQ(at, states.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 19u, 2026u),
                         [](const auto& p) { return "Seed" + std::to_string(p.param); });

TEST(History, KeepsItsDepthAndNoMore) {
    History history;
    EntityQueue q;
    for (size_t i = 0; i < History::kDepth + 5; ++i) {
        const EntityQueue before = q;
        q.append(designio::makeSay(int(i % 25), 0, "\"x\"", "x", ""));
        history.record(before, q);
    }
    size_t undone = 0;
    while (history.undo(q)) ++undone;
    EXPECT_EQ(undone, History::kDepth);
    EXPECT_EQ(q.size(), 5u) << "the five oldest changes stay";
}

TEST(History, ANewChangeDropsWhatCouldBeRedoneAndLoadingStartsAfresh) {
    History history;
    EntityQueue q, before = q;
    q.append(designio::makeRead());
    history.record(before, q);
    ASSERT_TRUE(history.undo(q));
    before = q;
    q.append(designio::makeDefaultColor("W/N"));
    history.record(before, q);
    EXPECT_FALSE(history.redo(q)) << "the Read cannot come back";
    history.record(q, q);
    EXPECT_EQ(history.size(), 1u) << "no change, no step";
    history.clear();
    EXPECT_FALSE(history.undo(q));
}

// A queue of `n` Says, one to a row of the design.
EntityQueue says(size_t n) {
    EntityQueue q;
    for (size_t i = 0; i < n; ++i) q.append(designio::makeSay(int(i % 25), int(i % 70), "\"Item\"", "Item", "W/B"));
    return q;
}

// A move keeps its offset and where the moved records stand, not the
// records: its cost does not grow with the design; undo and redo still
// give back the queue exactly.
TEST(History, AMoveCostsItsPositionsNotItsRecords) {
    EntityQueue q = says(20000);
    const EntityQueue before = q;
    for (size_t pos = 1; pos <= q.size(); pos += 2) q.replace(pos, editor::shifted(q.at(pos), {1, -1}));
    const EntityQueue after = q;
    History history;
    history.record(before, q, "block move");
    EXPECT_LT(history.memory(), 4'000u) << "a bit for each of 20,000 positions, no records";
    ASSERT_EQ(history.undo(q), "block move");
    EXPECT_EQ(records(q), records(before));
    ASSERT_TRUE(history.redo(q));
    EXPECT_EQ(records(q), records(after));

    // A scattered deletion keeps the records it took and nothing else.
    History deletions;
    EntityQueue fewer;
    for (size_t pos = 1; pos <= before.size(); ++pos)
        if (pos % 1000 != 0) fewer.append(before.at(pos));
    deletions.record(before, fewer);
    EXPECT_LT(deletions.memory(), 20 * (sizeof(Entity) + 64) + 4096);
    ASSERT_TRUE(deletions.undo(fewer));
    EXPECT_EQ(records(fewer), records(before));
}

// Beyond the memory limit the oldest changes go first, the newest always
// stays, and record says how many went.
TEST(History, KeepsWithinItsMemoryOldestFirst) {
    History history;
    history.setMemoryLimit(256 * 1024);  // about three of the changes below
    EntityQueue q = says(400);
    size_t dropped = 0, steps = 0;
    for (int round = 0; round < 40; ++round) {
        const EntityQueue before = q;
        for (size_t pos = 1; pos <= q.size(); ++pos)  // every record edited: kept as records
            q.replace(pos, designio::makeSay(q.at(pos).nY1, q.at(pos).nX1, "\"R" + std::to_string(round) + "\"",
                                             "R" + std::to_string(round), "GR+/B"));
        dropped += history.record(before, q);
        ++steps;
        EXPECT_LE(history.memory(), (256u + 100u) * 1024) << "round " << round << ": the limit and one change at most";
        EXPECT_EQ(history.size() + dropped, steps);
    }
    EXPECT_GT(dropped, 0u);
    EXPECT_GE(history.size(), 1u);
    size_t undone = 0;
    while (history.undo(q)) ++undone;
    EXPECT_EQ(undone, steps - dropped);
    EXPECT_EQ(q.at(1).cParsed(), "R" + std::to_string(39 - undone)) << "the newest changes were kept";
}

struct NameCase {
    const char* name;
    std::vector<Entity> before, after;
    std::string what;
};

class ChangeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ChangeNames, NameTheChange) {
    History history;
    EntityQueue before, after;
    for (const Entity& e : GetParam().before) before.append(e);
    for (const Entity& e : GetParam().after) after.append(e);
    history.record(before, after);
    EXPECT_EQ(history.undo(after), GetParam().what);
    EXPECT_EQ(records(after), records(before));
}

const Entity kSay = designio::makeSay(4, 8, "\"Name:\"", "Name:", "");
const Entity kBox = designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 5, 10, 60, "");

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeNames,
    ::testing::Values(NameCase{"a new Say", {kBox}, {kBox, kSay}, "new Say at 4,8"},
                      NameCase{"a deleted box", {kBox, kSay}, {kSay}, "deletion of Double Box at 2,5"},
                      NameCase{"an edited Say", {kSay}, {editor::shifted(kSay, {1, 4})}, "edit of Say at 4,8"},
                      NameCase{"a Read added", {}, {designio::makeRead()}, "new Read"},
                      NameCase{"two entities", {kBox, kSay}, {}, "change of 2 entities"}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

}  // namespace
