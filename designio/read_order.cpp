#include "designio/read_order.h"

#include "designio/footprint.h"

namespace designio {

namespace {

bool overlap(const Entity& a, const Entity& b) {
    const std::optional<Footprint> fa = footprint(a), fb = footprint(b);
    if (!fa || !fb) return false;
    return fa->left <= fb->right && fb->left <= fa->right && fa->top <= fb->bottom && fb->top <= fa->bottom;
}

// Why the entity at `pos` may not pass the one at `other`; "" when it may.
std::string blocker(const EntityQueue& queue, size_t pos, size_t other) {
    const Entity& e = queue.at(other);
    if (e.nKind == EntityKind::Read) return "the end of its READ";
    if (e.nKind == EntityKind::DefaultColor) return "a Default Color is in the way";
    if (overlap(queue.at(pos), e)) return "it overlaps the " + std::string(kindName(e.nKind)) + " in the way";
    return {};
}

// Moves the record at `from` to `to` (both from 1).
void relocate(EntityQueue& queue, size_t from, size_t to) {
    Entity e = queue.at(from);
    queue.remove(from);
    queue.insert(to, std::move(e));
}

}  // namespace

std::vector<size_t> readOrder(const EntityQueue& queue) {
    std::vector<size_t> order(queue.size() + 1, 0);
    std::vector<size_t> group;  // the Say/Gets since the last Read
    size_t pos = 0;
    for (const Entity& e : queue) {
        ++pos;
        if (e.nKind == EntityKind::SayGet) group.push_back(pos);
        if (e.nKind != EntityKind::Read) continue;
        for (size_t i = 0; i < group.size(); ++i) order[group[i]] = i + 1;
        group.clear();
    }
    return order;
}

size_t moveInReadOrder(EntityQueue& queue, size_t pos, int step, std::string& why) {
    if (pos < 1 || pos > queue.size() || queue.at(pos).nKind != EntityKind::SayGet) {
        why = "no field here";
        return 0;
    }
    // The next (previous) Say/Get in this Read group, checking each entity passed.
    size_t other = pos;
    for (;;) {
        if ((step < 0 && other == 1) || (step > 0 && other == queue.size())) {
            why = step < 0 ? "it is the first field of its READ" : "it is the last field of its READ";
            return 0;
        }
        other = step < 0 ? other - 1 : other + 1;
        if (queue.at(other).nKind == EntityKind::Read) {
            why = step < 0 ? "it is the first field of its READ" : "it is the last field of its READ";
            return 0;
        }
        if (std::string reason = blocker(queue, pos, other); !reason.empty()) {
            why = reason;
            return 0;
        }
        if (queue.at(other).nKind == EntityKind::SayGet) break;
    }
    relocate(queue, pos, other);
    return other;
}

size_t orderByPosition(EntityQueue& queue) {
    auto before = [&](size_t a, size_t b) {
        const Entity& x = queue.at(a);
        const Entity& y = queue.at(b);
        return x.nY1 < y.nY1 || (x.nY1 == y.nY1 && x.nX1 < y.nX1);
    };
    // Insertion sort by legal single steps: each field moves earlier while
    // the field before it in its READ lies after it on the screen.
    size_t stuck = 0;
    for (size_t pos = 1; pos <= queue.size(); ++pos) {
        if (queue.at(pos).nKind != EntityKind::SayGet) continue;
        size_t at = pos;
        for (;;) {
            size_t previous = at;
            while (previous > 1 && queue.at(previous - 1).nKind != EntityKind::SayGet &&
                   queue.at(previous - 1).nKind != EntityKind::Read)
                --previous;
            if (previous <= 1 || queue.at(previous - 1).nKind != EntityKind::SayGet || !before(at, previous - 1)) break;
            std::string why;
            const size_t moved = moveInReadOrder(queue, at, -1, why);
            if (moved == 0) {
                ++stuck;
                break;
            }
            at = moved;
        }
    }
    return stuck;
}

}  // namespace designio
