// The lexer of the Clipper language, shared by the expression evaluator and
// the source reader, and the character rules of its names and numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
constexpr bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A name as the language takes it: a letter or _, then letters, digits or _.
bool isIdentifier(std::string_view name);
// Equal without regard to the case of ASCII letters.
bool sameName(std::string_view a, std::string_view b);

// One token: where it lies in the text.
struct Lexeme {
    enum Kind : uint8_t {
        Ident,     // a name or keyword
        Number,    // 12, 3.5, .5, 0x1F
        String,    // "..", '..' or [..], delimiters included
        Logical,   // .T. .F. .Y. .N.
        Operator,  // punctuation; two-character operators (:= == -> ** ...) and .AND. .OR. .NOT. whole
        Unclosed,  // a string without its closing delimiter on its line
    };
    Kind kind;
    size_t begin;  // offsets in the text
    size_t end;
};

// The token that starts at `at` (a character that is no blank). A "[" opens
// a string when `bracketOpensString` (where no operand ends before it),
// otherwise it is an operator. A string ends at its closing delimiter or,
// unclosed, at the line's end.
Lexeme lex(std::string_view text, size_t at, bool bracketOpensString);

}  // namespace platform
