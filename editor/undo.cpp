/*
 * Records each change to the entity queue by comparing the queue before and after, and replays it
 * either way. record trims the common head and tail, then keeps the change in the smallest form it
 * recognises: a shared offset over equal-length queues as Move, other equal-length changes as
 * Edits, scattered deletions as Removals, and anything else as one Run of replaced records. apply
 * repeats or reverses a step from those fields alone, so the queue must be exactly as the step
 * left it. done_ and undone_ act as two stacks, and memory_ sums the estimated bytes of both
 * against limit_.
 */
#include "editor/undo.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

namespace editor {

namespace {

using designio::Entity;
using designio::EntityQueue;

// The name of a change whose changed run held `removed` records (the first
// `firstRemoved`) and holds `added` (the first `firstAdded`).
std::string nameOf(size_t removed, const Entity* firstRemoved, size_t added, const Entity* firstAdded) {
    // Only a change of a single record is named by its entity; 0 removed and 3 added gives "change
    // of 3 entities".
    if (removed == 0 && added == 1) return "new " + describe(*firstAdded);
    if (added == 0 && removed == 1) return "deletion of " + describe(*firstRemoved);
    if (removed == 1 && added == 1) return "edit of " + describe(*firstRemoved);
    return "change of " + std::to_string(std::max(removed, added)) + " entities";
}

// Bytes an entity takes: the record and its text buffer when that is not
// held inside the string itself.
size_t entityBytes(const Entity& e) {
    size_t text = 0;
    for (int f = 0; f < Entity::kFieldCount; ++f) text += e.field(Entity::Field(f)).size();
    // A string is taken to hold up to 15 characters without a buffer of its own, and the lengths
    // of all fields are summed: fields totalling 20 characters add 21 bytes, while 10 characters
    // add none.
    constexpr size_t kInline = 15;  // characters a string holds without a buffer of its own
    return sizeof(Entity) + (text > kInline ? text + 1 : 0);
}

size_t entitiesBytes(const std::vector<Entity>& entities) {
    // Capacity reserved but not used is counted too, since it still takes memory.
    size_t bytes = (entities.capacity() - entities.size()) * sizeof(Entity);
    for (const Entity& e : entities) bytes += entityBytes(e);
    return bytes;
}

// The offset that moved `from` to `to`, when `to` is `from` shifted by it
// and shifting back gives `from` again.
std::optional<Offset> moveBetween(const Entity& from, const Entity& to) {
    // Only kinds placed by corners or by a start point can move; any other change is kept as
    // records.
    if (!designio::usesCorners(from.nKind) && !designio::usesStart(from.nKind)) return std::nullopt;
    const long rows = long(to.nY1) - from.nY1, cols = long(to.nX1) - from.nX1;
    // A difference that does not fit an int cannot be an Offset, so the pair is kept as an edit.
    if (rows != int(rows) || cols != int(cols)) return std::nullopt;
    const Offset by{int(rows), int(cols)};
    // Both directions are checked because undo shifts back by the negated offset and must give
    // `from` again, record for record.
    if (shifted(from, by) != to || shifted(to, {-by.rows, -by.cols}) != from) return std::nullopt;
    return by;
}

// Every record in `queue`, copied out, for rebuilding it.
std::vector<Entity> recordsOf(const EntityQueue& queue) { return {queue.begin(), queue.end()}; }

// The records are moved out of `all`, which is left holding moved-from entities.
void refill(EntityQueue& queue, std::vector<Entity>& all) {
    queue.clear();
    queue.reserve(all.size());
    for (Entity& e : all) queue.append(std::move(e));
}

}  // namespace

std::string describe(const Entity& e) {
    std::string name(designio::kindName(e.nKind));
    // A kind with no name is named by its code.
    if (name.empty()) name = "entity of kind " + std::to_string(designio::kindCode(e.nKind));
    // Read and DefaultColor are named without a position.
    if (e.nKind == designio::EntityKind::Read || e.nKind == designio::EntityKind::DefaultColor) return name;
    return name + " at " + std::to_string(e.nY1) + "," + std::to_string(e.nX1);
}

size_t History::bytesOf(const Step& step) {
    // Capacities rather than sizes are counted, so reserved room is included.
    return sizeof(Step) + step.what.capacity() + step.positions.capacity() * sizeof(size_t) +
           step.spans.capacity() * sizeof(Span) + step.marks.capacity() * sizeof(uint64_t) +
           entitiesBytes(step.removed) + entitiesBytes(step.added);
}

size_t History::record(const EntityQueue& before, const EntityQueue& after, std::string what) {
    // The changed run: what lies between the common head and the common tail.
    const size_t nb = before.size(), na = after.size();
    size_t head = 0;
    while (head < nb && head < na && before.at(head + 1) == after.at(head + 1)) ++head;
    size_t tail = 0;
    while (tail < nb - head && tail < na - head && before.at(nb - tail) == after.at(na - tail)) ++tail;
    // Equal queues record nothing and leave what could be redone untouched.
    if (head == nb && head == na) return 0;
    const size_t runBefore = nb - head - tail, runAfter = na - head - tail;

    Step step;
    step.what = !what.empty() ? std::move(what)
                              : nameOf(runBefore, runBefore ? &before.at(head + 1) : nullptr, runAfter,
                                       runAfter ? &after.at(head + 1) : nullptr);

    if (nb == na) {
        // Records replaced where they stand: kept as a move when every one
        // of them is shifted by one offset, otherwise as the records.
        for (size_t i = head; i < nb - tail; ++i)
            if (!(before.at(i + 1) == after.at(i + 1))) step.positions.push_back(i);
        // positions is never empty here: with equal lengths, head stopped on a record that
        // differs, and the run includes it.
        std::optional<Offset> by =
            moveBetween(before.at(step.positions.front() + 1), after.at(step.positions.front() + 1));
        for (size_t i = 1; by && i < step.positions.size(); ++i)
            if (moveBetween(before.at(step.positions[i] + 1), after.at(step.positions[i] + 1)) != by) by.reset();
        // Spans hold 32-bit positions, so a queue longer than UINT32_MAX keeps even a move as
        // edits.
        if (by && nb <= UINT32_MAX) {
            step.form = Step::Form::Move;
            step.offset = *by;
            for (size_t i : step.positions) {
                // Consecutive positions extend the last span: 3, 4, 5 and 9 give spans {3,3} and
                // {9,1}.
                if (!step.spans.empty() && step.spans.back().first + step.spans.back().count == i)
                    ++step.spans.back().count;
                else
                    step.spans.push_back({uint32_t(i), 1});
            }
            // Many short spans: one bit a position of the queue is smaller.
            const size_t markWords = (nb + 63) / 64;
            // An 8-byte Span is compared with the bitmap: a 128-record queue needs 2 words (16
            // bytes), so 3 or more spans switch to marks, while 2 spans stay.
            if (step.spans.size() * sizeof(Span) > markWords * sizeof(uint64_t)) {
                step.marks.assign(markWords, 0);
                for (size_t i : step.positions) step.marks[i / 64] |= uint64_t(1) << (i % 64);
                step.spans.clear();
            }
            // A move keeps no positions list; apply reads only its spans or marks.
            step.positions.clear();
            step.spans.shrink_to_fit();
        } else {
            step.form = Step::Form::Edits;
            step.removed.reserve(step.positions.size());
            step.added.reserve(step.positions.size());
            for (size_t i : step.positions) {
                step.removed.push_back(before.at(i + 1));
                step.added.push_back(after.at(i + 1));
            }
        }
    } else if (na < nb && runAfter > 0) {
        // Fewer records, not in one run: the ones taken out, if `after` is
        // `before` without them.
        std::vector<size_t> gone;
        // j walks `after` and advances on each match; everything else is gone. Before ABCDE and
        // after ACE give head 1, tail 1, and B and D gone.
        size_t j = head;
        for (size_t i = head; i < nb - tail; ++i) {
            if (j < na - tail && before.at(i + 1) == after.at(j + 1))
                ++j;
            else
                gone.push_back(i);
        }
        // Removals is accepted only when every record of `after`'s run was matched and exactly nb
        // − na records went; otherwise the step stays a Run.
        if (j == na - tail && gone.size() == nb - na) {
            step.form = Step::Form::Removals;
            step.positions = std::move(gone);
            step.removed.reserve(step.positions.size());
            for (size_t i : step.positions) step.removed.push_back(before.at(i + 1));
        }
    }
    // Run is the form left for insertions, deletions in one run, and changes no other form took.
    if (step.form == Step::Form::Run) {
        step.at = head;
        step.removed.reserve(runBefore);
        step.added.reserve(runAfter);
        for (size_t i = head; i < nb - tail; ++i) step.removed.push_back(before.at(i + 1));
        for (size_t i = head; i < na - tail; ++i) step.added.push_back(after.at(i + 1));
    }
    step.positions.shrink_to_fit();
    step.bytes = bytesOf(step);

    // The undone steps' bytes leave memory_ before the new step is counted.
    for (const Step& s : undone_) memory_ -= s.bytes;
    undone_.clear();
    memory_ += step.bytes;
    done_.push_back(std::move(step));
    if (done_.size() > kDepth) {
        memory_ -= done_.front().bytes;
        done_.pop_front();
    }
    return keepWithinLimit();
}

size_t History::keepWithinLimit() {
    size_t dropped = 0;
    // memory_ may still exceed limit_ when the one step left is larger than the limit.
    while (memory_ > limit_ && done_.size() > 1) {
        memory_ -= done_.front().bytes;
        done_.pop_front();
        ++dropped;
    }
    return dropped;
}

void History::apply(EntityQueue& queue, const Step& step, bool forwards) {
    switch (step.form) {
    case Step::Form::Move: {
        const Offset by = forwards ? step.offset : Offset{-step.offset.rows, -step.offset.cols};
        for (const Span& span : step.spans)
            for (size_t i = span.first; i < size_t(span.first) + span.count; ++i)
                queue.replace(i + 1, shifted(queue.at(i + 1), by));
        for (size_t w = 0; w < step.marks.size(); ++w)
            for (uint64_t bits = step.marks[w]; bits != 0; bits &= bits - 1) {
                const size_t i = w * 64 + size_t(std::countr_zero(bits));
                queue.replace(i + 1, shifted(queue.at(i + 1), by));
            }
        return;
    }
    case Step::Form::Edits: {
        const std::vector<Entity>& to = forwards ? step.added : step.removed;
        for (size_t k = 0; k < step.positions.size(); ++k) queue.replace(step.positions[k] + 1, to[k]);
        return;
    }
    case Step::Form::Removals: {
        std::vector<Entity> all = recordsOf(queue);
        std::vector<Entity> out;
        // min keeps the reserve from wrapping below zero if the queue is shorter than the step
        // expects.
        out.reserve(forwards ? all.size() - std::min(all.size(), step.positions.size())
                             : all.size() + step.positions.size());
        size_t k = 0;
        if (forwards) {
            for (size_t i = 0; i < all.size(); ++i) {
                // positions is ascending, so a single cursor k meets them in order while the queue
                // is walked.
                if (k < step.positions.size() && step.positions[k] == i)
                    ++k;
                else
                    out.push_back(std::move(all[i]));
            }
        } else {
            // Each place of the queue before is a removed record or the next kept one.
            const size_t total = all.size() + step.positions.size();
            for (size_t i = 0, from = 0; i < total; ++i) {
                if (k < step.positions.size() && step.positions[k] == i)
                    out.push_back(step.removed[k++]);
                else
                    out.push_back(std::move(all[from++]));
            }
        }
        refill(queue, out);
        return;
    }
    case Step::Form::Run: {
        const std::vector<Entity>& from = forwards ? step.removed : step.added;
        const std::vector<Entity>& to = forwards ? step.added : step.removed;
        std::vector<Entity> all = recordsOf(queue);
        // at and end are clamped to the queue's size before erasing.
        const size_t at = std::min(step.at, all.size());
        const size_t end = std::min(all.size(), at + from.size());
        all.erase(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(end));
        all.insert(all.begin() + std::ptrdiff_t(at), to.begin(), to.end());
        refill(queue, all);
        return;
    }
    }
}

std::optional<std::string> History::undo(EntityQueue& queue) {
    if (done_.empty()) return std::nullopt;
    Step step = std::move(done_.back());
    done_.pop_back();
    apply(queue, step, false);
    // The name is copied before the step is moved into undone_.
    std::string what = step.what;
    undone_.push_back(std::move(step));
    return what;
}

std::optional<std::string> History::redo(EntityQueue& queue) {
    if (undone_.empty()) return std::nullopt;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    apply(queue, step, true);
    std::string what = step.what;
    done_.push_back(std::move(step));
    return what;
}

// memory_ goes back to zero with both stacks; limit_ is kept.
void History::clear() {
    done_.clear();
    undone_.clear();
    memory_ = 0;
}

}  // namespace editor
