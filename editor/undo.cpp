#include "editor/undo.h"

#include <algorithm>
#include <iterator>

namespace editor {

namespace {

using designio::Entity;
using designio::EntityQueue;

// The name of a change made of `removed` giving way to `added`.
std::string nameOf(const std::vector<Entity>& removed, const std::vector<Entity>& added) {
    if (removed.empty() && added.size() == 1) return "new " + describe(added.front());
    if (added.empty() && removed.size() == 1) return "deletion of " + describe(removed.front());
    if (removed.size() == 1 && added.size() == 1) return "edit of " + describe(removed.front());
    return "change of " + std::to_string(std::max(removed.size(), added.size())) + " entities";
}

}  // namespace

std::string describe(const Entity& e) {
    std::string name(designio::kindName(e.nKind));
    if (name.empty()) name = "entity of kind " + std::to_string(designio::kindCode(e.nKind));
    if (e.nKind == designio::EntityKind::Read || e.nKind == designio::EntityKind::DefaultColor) return name;
    return name + " at " + std::to_string(e.nY1) + "," + std::to_string(e.nX1);
}

void History::record(const EntityQueue& before, const EntityQueue& after, std::string what) {
    // The changed run: what lies between the common head and the common tail.
    const size_t nb = before.size(), na = after.size();
    size_t head = 0;
    while (head < nb && head < na && before.at(head + 1) == after.at(head + 1)) ++head;
    size_t tail = 0;
    while (tail < nb - head && tail < na - head && before.at(nb - tail) == after.at(na - tail)) ++tail;
    if (head == nb && head == na) return;

    Step step;
    step.at = head;
    for (size_t i = head; i < nb - tail; ++i) step.removed.push_back(before.at(i + 1));
    for (size_t i = head; i < na - tail; ++i) step.added.push_back(after.at(i + 1));
    step.what = what.empty() ? nameOf(step.removed, step.added) : std::move(what);
    done_.push_back(std::move(step));
    if (done_.size() > kDepth) done_.pop_front();
    undone_.clear();
}

void History::apply(EntityQueue& queue, size_t at, const std::vector<Entity>& from, const std::vector<Entity>& to) {
    std::vector<Entity> all(queue.begin(), queue.end());
    const size_t end = std::min(all.size(), at + from.size());
    all.erase(all.begin() + std::ptrdiff_t(std::min(at, all.size())), all.begin() + std::ptrdiff_t(end));
    all.insert(all.begin() + std::ptrdiff_t(std::min(at, all.size())), to.begin(), to.end());
    queue.clear();
    queue.reserve(all.size());
    for (Entity& e : all) queue.append(std::move(e));
}

std::optional<std::string> History::undo(EntityQueue& queue) {
    if (done_.empty()) return std::nullopt;
    Step step = std::move(done_.back());
    done_.pop_back();
    apply(queue, step.at, step.added, step.removed);
    std::string what = step.what;
    undone_.push_back(std::move(step));
    return what;
}

std::optional<std::string> History::redo(EntityQueue& queue) {
    if (undone_.empty()) return std::nullopt;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    apply(queue, step.at, step.removed, step.added);
    std::string what = step.what;
    done_.push_back(std::move(step));
    return what;
}

void History::clear() {
    done_.clear();
    undone_.clear();
}

}  // namespace editor
