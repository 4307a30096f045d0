// The entity record and the entity queue: a design is an ordered list of
// entities, drawn and generated in queue order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace designio {

// The kind of an entity (nKind), by its code in the design file. A record
// made elsewhere may hold any other code; it keeps it and is no kind.
enum class EntityKind : int {
    None = 0,
    Scroll = 1,
    DoubleBox = 2,
    SingleBox = 3,
    HorizontalLine = 4,
    VerticalLine = 5,
    Say = 6,
    SayGet = 7,
    Read = 8,
    DefaultColor = 9,
};

// A kind code as the design file holds it.
inline constexpr int kindCode(EntityKind kind) { return static_cast<int>(kind); }

// The frame strings the box kinds draw with (corners and sides clockwise
// from the top left, then the fill), and the line characters.
inline constexpr std::string_view kScrollFrame = "         ";
inline constexpr std::string_view kDoubleFrame = platform::kDoubleFrame;
inline constexpr std::string_view kSingleFrame = platform::kSingleFrame;
inline constexpr std::string_view kHorizontalChar = platform::kSingleFrame.substr(1, 1);
inline constexpr std::string_view kVerticalChar = platform::kSingleFrame.substr(3, 1);

// The frame of a box kind (Scroll, Double Box, Single Box); "" for any other.
constexpr std::string_view frameOf(EntityKind kind) {
    switch (kind) {
    case EntityKind::Scroll: return kScrollFrame;
    case EntityKind::DoubleBox: return kDoubleFrame;
    case EntityKind::SingleBox: return kSingleFrame;
    default: return {};
    }
}

// The kind names in code order (aNames).
inline constexpr std::array<std::string_view, 9> kKindNames = {
    "Scroll", "Double Box", "Single Box", "Horizontal Line", "Vertical Line", "Say", "Say/Get", "Read", "Default Color",
};
// The name of a kind; "" for a code outside 1..9.
std::string_view kindName(EntityKind kind);

// Widths of the text fields as the forms and the design file hold them.
inline constexpr size_t kColorWidth = 64;
inline constexpr size_t kTextWidth = 120;
inline constexpr size_t kVarWidth = 20;
inline constexpr size_t kTypeWidth = 1;
inline constexpr size_t kPictureWidth = 20;
inline constexpr size_t kWhenWidth = 120;
inline constexpr size_t kValidWidth = 120;

// One entity: the fourteen elements nKind, nY1, nX1, nY2, nX2, cColor,
// cText, cParsed, cVar, cType, cPicture, cWhen, cValid, nSize. -1 marks a
// coordinate the kind does not use. The eight texts share one buffer, so a
// large design stays compact.
class Entity {
public:
    enum Field : uint8_t { kColor, kText, kParsed, kVar, kType, kPicture, kWhen, kValid, kFieldCount };

    Entity() = default;
    Entity(EntityKind kind, int y1, int x1, int y2, int x2, std::string_view color = {}, std::string_view text = {},
           std::string_view parsed = {}, std::string_view var = {}, std::string_view type = {},
           std::string_view picture = {}, std::string_view when = {}, std::string_view valid = {}, long size = 0);

    EntityKind nKind = EntityKind::None;
    int nY1 = -1;
    int nX1 = -1;
    int nY2 = -1;
    int nX2 = -1;
    long nSize = 0;

    std::string_view field(Field f) const {
        uint32_t begin = f == 0 ? 0 : end_[f - 1];
        return std::string_view(buffer_).substr(begin, end_[f] - begin);
    }
    void setField(Field f, std::string_view value);

    std::string_view cColor() const { return field(kColor); }
    std::string_view cText() const { return field(kText); }
    std::string_view cParsed() const { return field(kParsed); }
    std::string_view cVar() const { return field(kVar); }
    std::string_view cType() const { return field(kType); }
    std::string_view cPicture() const { return field(kPicture); }
    std::string_view cWhen() const { return field(kWhen); }
    std::string_view cValid() const { return field(kValid); }

    bool operator==(const Entity& other) const = default;

private:
    std::string buffer_;
    std::array<uint32_t, kFieldCount> end_{};
};

// Records as the forms build them.
Entity makeRectangle(EntityKind kind, int y1, int x1, int y2, int x2, std::string_view color);  // Scroll, boxes
Entity makeHorizontalLine(int y1, int x1, int x2, std::string_view color);                      // nY2 = nY1
Entity makeVerticalLine(int y1, int x1, int y2, std::string_view color);                        // nX2 = nX1
Entity makeSay(int y, int x, std::string_view text, std::string_view parsed, std::string_view color);
Entity makeSayGet(int y, int x, std::string_view text, std::string_view parsed, std::string_view color,
                  std::string_view var, std::string_view type, std::string_view picture, std::string_view when,
                  std::string_view valid, long size);
Entity makeRead();
Entity makeDefaultColor(std::string_view color);
// The queue browser's placeholder: the kind, four zeros, empty texts.
Entity makePlaceholder(EntityKind kind);

// The queue browser's line for an entity (74 characters; 73 when cType is
// empty). A kind outside 1..9 shows a blank name.
std::string queueLine(const Entity& e);

// aQueue: positions count from 1.
class EntityQueue {
public:
    size_t size() const { return entities_.size(); }
    bool empty() const { return entities_.empty(); }
    // The record at `pos` (1 <= pos <= size()).
    const Entity& at(size_t pos) const { return entities_.at(pos - 1); }

    void append(Entity e) { entities_.push_back(std::move(e)); }
    // Replaces the whole record at `pos`; false (no change) when out of range.
    bool replace(size_t pos, Entity e);
    // The forms' rule: position -1 appends, otherwise replaces.
    bool store(long pos, Entity e);
    // Inserts `e` at `pos` (1..size()+1); later records move back. False (no
    // change) when out of range.
    bool insert(size_t pos, Entity e);
    // Inserts a placeholder of `kind` at `pos` (1..size()+1); later records move back.
    bool insertPlaceholder(size_t pos, EntityKind kind);
    // Removes the record at `pos`; later records move forward.
    bool remove(size_t pos);
    void clear() { entities_.clear(); }
    void reserve(size_t n) { entities_.reserve(n); }

    std::vector<Entity>::const_iterator begin() const { return entities_.begin(); }
    std::vector<Entity>::const_iterator end() const { return entities_.end(); }

private:
    std::vector<Entity> entities_;
};

}  // namespace designio
