// The undo history of the entity queue: each change is kept as the run of
// records it replaced and the run that took their place, so undo and redo
// give back the queue exactly, record for record.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"

namespace editor {

class History {
public:
    // Changes kept; the oldest goes first when more are recorded.
    static constexpr size_t kDepth = 1000;

    // Records the change from `before` to `after`, named `what` (empty: a
    // name made from the change, as "edit of Say at 4,8"). Nothing is
    // recorded when the two are equal. A new change drops what could be redone.
    void record(const designio::EntityQueue& before, const designio::EntityQueue& after, std::string what = {});

    // Undoes (redoes) the last change on `queue`; gives its name, or nothing
    // when there is nothing to undo (redo).
    std::optional<std::string> undo(designio::EntityQueue& queue);
    std::optional<std::string> redo(designio::EntityQueue& queue);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    size_t size() const { return done_.size(); }
    // A fresh history (a design loaded).
    void clear();

private:
    struct Step {
        size_t at = 0;                           // 0-based position of the changed run
        std::vector<designio::Entity> removed;   // the run before the change
        std::vector<designio::Entity> added;     // the run after it
        std::string what;
    };
    // Replaces the run `from` at `at` by `to`.
    static void apply(designio::EntityQueue& queue, size_t at, const std::vector<designio::Entity>& from,
                      const std::vector<designio::Entity>& to);

    std::deque<Step> done_;
    std::vector<Step> undone_;
};

// "Say at 4,8", "Double Box at 2,5", "Read": a kind and where it starts.
std::string describe(const designio::Entity& e);

}  // namespace editor
