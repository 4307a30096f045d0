// Expression evaluator for the language of the generated code.
//
// Understands literals (strings in "", '' or [], numbers, .T./.F./.Y./.N.,
// NIL, arrays in braces), the operators + - * / % ** ^, the comparisons
// = == != <> # < <= > >= $, .AND. .OR. .NOT. (and !), parentheses, names of
// variables given by the caller, and the standard functions that yield or
// shape text (Upper, Lower, Space, Replicate, PadR/PadL/PadC, AllTrim,
// LTrim, RTrim, Trim, SubStr, Left, Right, Str, StrZero, Chr, Asc, Len, Val,
// At, StrTran, Transform, DToC, DToS, CToD, Date, Time, IIf/If, Empty, Int,
// Abs, Round, Max, Min, ValType, Year, Month, Day, DoW, CDoW, CMonth, IsAlpha,
// IsDigit, IsUpper, IsLower), and functions the caller adds.
//
// Numbers carry their width as the language's do (Number): a literal of ten
// digits or more before the point is as wide as written (one more without
// decimals), VAL gives the width of its text, INT keeps the width and ABS
// that of a whole number at or above zero, and every other result takes the
// default width. Sums and differences keep
// the larger count of decimals, products the sum of both; a quotient has
// two decimals (SET DECIMALS), unless two whole numbers divide evenly.
// Functions given an argument of the wrong type fail, except where the
// language gives an empty result: PadR/PadL/PadC and Right give "", IsAlpha
// and its kind .F., and StrTran ignores a start or count that is no number.
//
// check() tells a syntax error or an unknown name from a valid expression
// without evaluating it; evaluate() never throws: every error becomes an
// error result.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace platform {

struct ExprContext {
    // Variables the expression may name, keyed by upper-case name.
    std::map<std::string, Value, std::less<>> variables;
    // DATE() and TIME(); the host's clock when not set.
    std::function<Date()> today;
    std::function<double()> secondsSinceMidnight;
    // SET EXACT: with it on, = and the orderings of strings ignore trailing
    // blanks and then compare whole strings; off, a right operand that is a
    // prefix of the left one compares equal. == is always exact.
    bool exact = false;
    // Functions the caller adds (LASTKEY, READVAR ...), keyed by upper-case
    // name, told the evaluated arguments; what they throw becomes the
    // evaluation's error. The standard functions come first.
    using Function = std::function<Value(const std::vector<Value>&)>;
    std::map<std::string, Function, std::less<>> functions;
};

enum class ExprCheck { Valid, SyntaxError, UnknownName };

struct ExprResult {
    bool ok = false;
    Value value;        // NIL when !ok
    std::string error;  // what went wrong when !ok
};

// A parsed expression; parse once, check and evaluate as often as needed.
class Expression {
public:
    explicit Expression(std::string_view text);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    bool syntaxOk() const;
    const std::string& syntaxError() const;
    ExprCheck check(const ExprContext& context = {}) const;
    ExprResult evaluate(const ExprContext& context = {}) const;

    struct Tree;

private:
    std::unique_ptr<Tree> tree_;
};

// One-shot forms.
ExprCheck checkExpression(std::string_view text, const ExprContext& context = {});
ExprResult evaluateExpression(std::string_view text, const ExprContext& context = {});

}  // namespace platform
