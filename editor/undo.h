// The undo history of the entity queue. Each change is kept as the change:
// a move as its offset and the positions it moved, an edit as the records
// it replaced and their replacements, a scattered deletion as the records
// and where they stood. Undo and redo give back the queue exactly, record
// for record. The history is bounded by steps and by memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/geometry.h"

namespace editor {

class History {
public:
    // Changes kept; the oldest goes first when more are recorded.
    static constexpr size_t kDepth = 1000;
    // Bytes the kept changes may take; the oldest go first beyond it.
    static constexpr size_t kMemoryLimit = size_t(256) << 20;

    // Records the change from `before` to `after`, named `what` (empty: a
    // name made from the change, as "edit of Say at 4,8"). Nothing is
    // recorded when the two are equal. A new change drops what could be
    // redone. Gives the number of oldest changes dropped to stay within the
    // memory limit (those dropped for the depth are not counted).
    size_t record(const designio::EntityQueue& before, const designio::EntityQueue& after, std::string what = {});

    // Undoes (redoes) the last change on `queue`; gives its name, or nothing
    // when there is nothing to undo (redo).
    std::optional<std::string> undo(designio::EntityQueue& queue);
    std::optional<std::string> redo(designio::EntityQueue& queue);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    size_t size() const { return done_.size(); }
    // Bytes the kept changes take, undone ones included (an estimate that
    // counts every record, text and position held).
    size_t memory() const { return memory_; }
    // A limit other than kMemoryLimit (tests).
    void setMemoryLimit(size_t bytes) { limit_ = bytes; }
    size_t memoryLimit() const { return limit_; }
    // A fresh history (a design loaded).
    void clear();

private:
    // Positions first..first+count-1 (0-based) of the queue.
    struct Span {
        uint32_t first = 0, count = 0;
    };
    struct Step {
        enum class Form {
            Run,       // the records from `at` replaced: `removed` gave way to `added`
            Edits,     // records replaced where they stand: `positions`, `removed` (old), `added` (new)
            Move,      // the records in `spans` (or marked in `marks`) shifted by `offset`
            Removals,  // the records `removed` taken from `positions` (0-based, in the queue before)
        };
        Form form = Form::Run;
        size_t at = 0;
        std::vector<size_t> positions;  // 0-based
        std::vector<Span> spans;
        std::vector<uint64_t> marks;  // bit i: position i; kept instead of spans when smaller
        std::vector<designio::Entity> removed, added;
        Offset offset;
        std::string what;
        size_t bytes = 0;
    };

    static size_t bytesOf(const Step& step);
    // Applies the step forwards (redo) or backwards (undo).
    static void apply(designio::EntityQueue& queue, const Step& step, bool forwards);
    // Drops the oldest changes until the memory limit holds (the newest stays);
    // gives how many went.
    size_t keepWithinLimit();

    std::deque<Step> done_;
    std::vector<Step> undone_;
    size_t memory_ = 0;
    size_t limit_ = kMemoryLimit;
};

// "Say at 4,8", "Double Box at 2,5", "Read": a kind and where it starts.
std::string describe(const designio::Entity& e);

}  // namespace editor
