/*
 * Builds and edits entities and the 1-based queue that holds them. Each entity keeps its eight
 * texts back to back in one string, with end_ holding where each ends, so field() and setField()
 * work by offsets; the queue's edits check the position first and return false, changing nothing,
 * when it is out of range.
 */
#include "designio/entity.h"

#include "platform/strings.h"

namespace designio {

std::string_view kindName(EntityKind kind) {
    const int code = kindCode(kind);
    // Codes 1..9 index kKindNames from 0, so Scroll (1) gives "Scroll"; None (0) or a foreign code
    // such as 12 gives the empty view.
    return code >= 1 && code <= int(kKindNames.size()) ? kKindNames[size_t(code - 1)] : std::string_view{};
}

Entity::Entity(EntityKind kind, int y1, int x1, int y2, int x2, std::string_view color, std::string_view text,
               std::string_view parsed, std::string_view var, std::string_view type, std::string_view picture,
               std::string_view when, std::string_view valid, long size)
    : nKind(kind), nY1(y1), nX1(x1), nY2(y2), nX2(x2), nSize(size) {
    // The texts go in Field order, so end_[f] is the offset just past text f: colour "W/B" and
    // text "Hi" give end_[0] = 3 and end_[1] through end_[7] = 5.
    const std::string_view texts[kFieldCount] = {color, text, parsed, var, type, picture, when, valid};
    size_t total = 0;
    for (auto t : texts) total += t.size();
    buffer_.reserve(total);
    for (size_t f = 0; f < kFieldCount; ++f) {
        buffer_.append(texts[f]);
        end_[f] = uint32_t(buffer_.size());
    }
}

void Entity::setField(Field f, std::string_view value) {
    uint32_t begin = f == 0 ? 0 : end_[f - 1];
    uint32_t oldLength = end_[f] - begin;
    buffer_.replace(begin, oldLength, value);
    // Every end from f on moves by the change in length: replacing colour "W/B" with "N" shifts by
    // -2, so end_[0] goes from 3 to 1 and an end of 5 to 3.
    int64_t shift = int64_t(value.size()) - int64_t(oldLength);
    for (size_t k = f; k < kFieldCount; ++k) end_[k] = uint32_t(int64_t(end_[k]) + shift);
}

Entity makeRectangle(EntityKind kind, int y1, int x1, int y2, int x2, std::string_view color) {
    return Entity(kind, y1, x1, y2, x2, color);
}

Entity makeHorizontalLine(int y1, int x1, int x2, std::string_view color) {
    return Entity(EntityKind::HorizontalLine, y1, x1, y1, x2, color);
}

Entity makeVerticalLine(int y1, int x1, int y2, std::string_view color) {
    return Entity(EntityKind::VerticalLine, y1, x1, y2, x1, color);
}

Entity makeSay(int y, int x, std::string_view text, std::string_view parsed, std::string_view color) {
    return Entity(EntityKind::Say, y, x, -1, -1, color, text, parsed);
}

Entity makeSayGet(int y, int x, std::string_view text, std::string_view parsed, std::string_view color,
                  std::string_view var, std::string_view type, std::string_view picture, std::string_view when,
                  std::string_view valid, long size) {
    return Entity(EntityKind::SayGet, y, x, -1, -1, color, text, parsed, var, type, picture, when, valid, size);
}

Entity makeRead() { return Entity(EntityKind::Read, -1, -1, -1, -1); }

Entity makeDefaultColor(std::string_view color) { return Entity(EntityKind::DefaultColor, -1, -1, -1, -1, color); }

Entity makePlaceholder(EntityKind kind) { return Entity(kind, 0, 0, 0, 0); }

std::string queueLine(const Entity& e) {
    using platform::padr;
    using platform::str;
    std::string line = padr(kindName(e.nKind), 14);
    line += str(e.nY1, 4);
    line += str(e.nX1, 4);
    line += str(e.nY2, 4);
    line += str(e.nX2, 4);
    line += "  ";
    line += padr(e.cColor(), 10);
    line += padr(e.cParsed(), 15);
    line += "    ";
    line += padr(e.cVar(), 12);
    // cType is appended unpadded, so its length decides the line's full width.
    line += e.cType();
    return line;
}

bool EntityQueue::replace(size_t pos, Entity e) {
    if (pos < 1 || pos > entities_.size()) return false;
    entities_[pos - 1] = std::move(e);
    return true;
}

bool EntityQueue::store(long pos, Entity e) {
    if (pos == -1) {
        append(std::move(e));
        return true;
    }
    // Only -1 appends; 0 or any other negative gives false, and a positive position goes through
    // replace's range check.
    return pos > 0 && replace(size_t(pos), std::move(e));
}

bool EntityQueue::insert(size_t pos, Entity e) {
    // Unlike replace, size()+1 is accepted and adds at the end.
    if (pos < 1 || pos > entities_.size() + 1) return false;
    entities_.insert(entities_.begin() + long(pos - 1), std::move(e));
    return true;
}

bool EntityQueue::insertPlaceholder(size_t pos, EntityKind kind) {
    if (pos < 1 || pos > entities_.size() + 1) return false;
    entities_.insert(entities_.begin() + long(pos - 1), makePlaceholder(kind));
    return true;
}

bool EntityQueue::remove(size_t pos) {
    if (pos < 1 || pos > entities_.size()) return false;
    entities_.erase(entities_.begin() + long(pos - 1));
    return true;
}

}  // namespace designio
