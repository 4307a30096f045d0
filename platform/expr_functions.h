// The standard functions of expressions (UPPER, STR, TRANSFORM, CTOD ...)
// and the value rules the evaluator shares with them. Private to the
// evaluator: callers use platform/expr.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/expr.h"
#include "platform/value.h"

namespace platform::expr {

// Division results carry the default count of decimals (SET DECIMALS 2).
inline constexpr int kDefaultDecimals = 2;
// Last valid day: 9999-12-31.
inline constexpr int32_t kMaxJulian = 5373484;

// What stops an evaluation: the message becomes the result's error.
struct EvalError {
    std::string message;
};
[[noreturn]] void fail(std::string message);

Value makeString(std::string s);  // fails past the longest string
Value makeDate(double julian);    // fails outside day 0 .. 9999-12-31
// A number used as a count or position, kept in a range that no string reaches.
long toLong(double n);

// How strings compare. `==` (Exact) takes every character and the lengths.
// The other comparisons with SET EXACT off (Prefix) compare up to the right
// operand's length, so that a right operand that is a prefix of the left
// one (the empty string too) compares equal; with SET EXACT on (Trimmed)
// trailing blanks do not count, then the lengths do.
enum class StringMatch { Prefix, Trimmed, Exact };
StringMatch matchOf(bool exactOperator, bool setExact);
// -1, 0 or 1; fails for values that cannot be ordered.
int compare(const Value& a, const Value& b, StringMatch match, const char* op);
bool equalTest(const Value& a, const Value& b, StringMatch match, const char* op);

using Args = std::vector<Value>;

struct Builtin {
    int minArgs;
    int maxArgs;
    Value (*call)(const Args&, const ExprContext&);
};
// The standard functions by upper-case name.
const std::unordered_map<std::string_view, Builtin>& builtins();

}  // namespace platform::expr
