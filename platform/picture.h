// Pictures of TRANSFORM and of input fields: "@" functions, then after a
// blank or a tab the template.
//
// Functions: ! upper case, R template literals shown but not stored, S<n>
// show n columns and scroll, K clear the field when the first key types,
// Z blank when zero, B numbers left-aligned (the whole result, "CR", "DB"
// and parentheses included), A letters only, E European (DD/MM/YY dates,
// point and comma exchanged in numbers), ( negative numbers in parentheses
// (the first column becomes "("), ) negative numbers with parentheses around
// the digits only ("(" on the last blank after the first column), C " CR"
// after numbers above zero, X " DB" after negative ones. Z blanks a zero
// number, and text and logicals whatever their value.
// Template: 9 digit (and sign in numbers), # digit, blank or sign, X any,
// ! any in upper case, A letter, N letter or digit, L T/F/Y/N, Y Y/N
// (TRANSFORM takes these letters in either case); in numbers every "." shows
// a point and takes a column of the number, "," a separator shown after a
// digit (else as the character left of it, a sign moving onto it) when a
// digit position follows it, "$" and "*" digits whose leading blanks show as
// that character. Any other template character is a literal.
// Numbers are rounded as STR rounds them (at most 16 significant digits).
// Dates ignore the template; a logical shows by its first template
// character, or with @R by its first L, # or Y (later ones blank), the value
// after the template when it has none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace platform {

class Picture {
public:
    explicit Picture(std::string_view text = {});

    // Whether function `f` (an upper-case letter or "!") is given.
    bool has(char f) const { return functions_.find(f) != std::string::npos; }
    // The width of @S, when given with a width of at least 1.
    std::optional<int> scrollWidth() const { return scroll_; }
    const std::string& mask() const { return mask_; }
    // Every function is one of the above.
    bool functionsKnown() const { return functionsKnown_; }

private:
    std::string functions_;
    std::string mask_;
    std::optional<int> scroll_;
    bool functionsKnown_ = true;
};

// TRANSFORM: the value shown with the picture, cut to the width of @S. NIL
// and arrays give "".
std::string transform(const Value& value, std::string_view picture);

// The template a field of this value edits with: the picture's own, or the
// type's default when it has none (the value's width of X for text, the
// digits of STR for numbers, "L" for logicals) and "99/99/99" for dates.
// Empty for a value no field can edit.
std::string fieldMask(const Value& value, const Picture& picture);
// Whether template character `m` is a position the user types into, for a
// value of type letter `type` (C, N, L, D).
bool editablePosition(char type, char m);
// The value as a field shows it with the template `mask` (already the
// field's own, see fieldMask); as long as `mask` for every type but text
// without a template.
std::string formatField(const Value& value, const Picture& picture, const std::string& mask);
// The character that typing `typed` puts at a position with template
// character `m`; empty when the position refuses it.
std::optional<char> acceptTyped(char type, char m, const Picture& picture, char typed);
// The value a field's text stands for. Text keeps the part of `original`
// that lies past the template's end.
Value fieldValue(const std::string& text, const Picture& picture, const std::string& mask, const Value& original);

}  // namespace platform
