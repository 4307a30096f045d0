// The message table (a language) and two screen-output helpers: a text at a
// position and a text run as a marquee through a one-row field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace library {

class Library;

// Elements of the English table.
inline constexpr int kEnglishMessages = 57;

class Messages {
public:
    // SETLENGUAJ: the table becomes the current one (kept by reference: an
    // array value shares its elements).
    void SETLENGUAJ(platform::Value aMessages) { table_ = std::move(aMessages); }
    // SETENGLISH: builds the English table and installs it.
    void SETENGLISH();
    // GIVEMSG: element nMsg (from 1) of the current table; NIL outside the
    // table. With arguments, argument i replaces every "%" followed by i in
    // one character ("1".."9", then "*"), in turn on the growing text;
    // arguments that are not strings count as their text form. Elements that
    // are not strings come back as they are.
    platform::Value GIVEMSG(int nMsg, const std::optional<platform::Array>& aArgs = std::nullopt) const;
    // The current table (an empty array before start-up).
    const platform::Value& table() const { return table_; }

private:
    platform::Value table_{platform::Array{}};
};

// The English table as SETENGLISH builds it.
platform::Value englishTable();

// The text form of a value, as a message argument.
std::string messageText(const platform::Value& value);

// MESSAGE: cText at (nRow, nCol) in cColor; the current colour when absent.
void MESSAGE(Library& lib, int nRow, int nCol, std::string_view cText,
             std::optional<std::string_view> cColor = std::nullopt);

// MSGSCROLL: cText runs from the right edge of a field of nWidth cells at
// (nRow, nCol) to the left, one character per 0.1 s step, and starts again,
// until a key (taken from the buffer) or nTimes passes. Returns true when a
// key ended it or nTimes is absent, false when the passes were completed;
// nothing when cText is absent (fewer than four arguments). A width below 1
// returns at once, as if no pass were made.
std::optional<bool> MSGSCROLL(Library& lib, int nRow, int nCol, int nWidth, std::optional<std::string_view> cText,
                              std::optional<std::string_view> cColor = std::nullopt,
                              std::optional<int> nTimes = std::nullopt);

// One step of MSGSCROLL's field: what it shows and whether a pass ended.
// Exposed so the marquee can be stepped without waiting.
class Marquee {
public:
    Marquee(int width, std::string text) : width_(width), text_(std::move(text)), m_(long(text_.size())) {}
    // Advances one step. Returns true when this step ended a pass (the field
    // keeps its content for it).
    bool step();
    const std::string& field() const { return field_; }
    int passes() const { return passes_; }

private:
    int width_;
    std::string text_;
    long p_ = 0, s_ = 0, m_;
    int passes_ = 0;
    std::string field_;
};

}  // namespace library
