// The standard functions of expressions, and the value rules the evaluator
// shares with them.
#include "platform/expr_functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/lexer.h"
#include "platform/picture.h"
#include "platform/strings.h"

namespace platform::expr {

// Throws EvalError with the message; fail is declared [[noreturn]], so the need* helpers and
// switches that end in a call to it need no return after it.
void fail(std::string message) { throw EvalError{std::move(message)}; }

Value makeString(std::string s) {
    // Checks the finished string against kMaxStringLength; functions whose result can be large
    // check their sizes before building it instead.
    if (s.size() > kMaxStringLength) fail("string overflow");
    return Value(std::move(s));
}

Value makeDate(double julian) {
    // The test is written negated so that NaN, for which both comparisons are false, also fails;
    // the cast then drops any fraction toward zero.
    if (!(julian >= 0 && julian <= kMaxJulian)) fail("date out of range");
    return Value(Date{int32_t(julian)});
}

// A number used as a count or position, kept in a range that no string reaches.
long toLong(double n) {
    // NaN becomes 0. Infinities and huge values are clamped to ±1e12, far past any string length,
    // so they act as the farthest position or count; the cast truncates, so 2.9 gives 2 and -0.5
    // gives 0.
    if (std::isnan(n)) return 0;
    constexpr double kLimit = 1e12;
    return long(std::clamp(n, -kLimit, kLimit));
}

namespace {

int compareStrings(const std::string& a, const std::string& b, StringMatch match) {
    size_t la = a.size(), lb = b.size();
    // Trimmed drops trailing blanks only from the longer string, and never below the other's
    // length: "AB  " against "AB" shrinks la from 4 to 2 and compares equal, while "A B" against
    // "A" stops at the 'B'.
    if (match == StringMatch::Trimmed) {
        while (la > lb && a[la - 1] == ' ') --la;
        while (lb > la && b[lb - 1] == ' ') --lb;
    }
    const size_t n = std::min(la, lb);
    // memcmp compares bytes as unsigned char; the n guard skips the call when either side is
    // empty.
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    if (la == lb) return 0;
    // With a common prefix and different lengths, the shorter string is smaller, except under
    // Prefix when the right operand is the shorter: "ABC" = "AB" is 0, but "AB" = "ABC" is -1, and
    // "" on the right matches any string.
    if (match != StringMatch::Prefix || lb > la) return la < lb ? -1 : 1;
    return 0;
}

}  // namespace

StringMatch matchOf(bool exactOperator, bool setExact) {
    // The == operator is always Exact, whatever SET EXACT says; the other comparisons follow the
    // setting.
    return exactOperator ? StringMatch::Exact : setExact ? StringMatch::Trimmed : StringMatch::Prefix;
}

// -1, 0 or 1; fails for values that cannot be ordered.
int compare(const Value& a, const Value& b, StringMatch match, const char* op) {
    // Values of different types never order; NIL and arrays reach the default case and fail too.
    if (a.type() != b.type()) fail(std::string("argument error ") + op);
    switch (a.type()) {
    case Value::Type::String: return compareStrings(a.string(), b.string(), match);
    case Value::Type::Number: return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
    case Value::Type::Date: return a.date().julian < b.date().julian ? -1 : a.date().julian > b.date().julian ? 1 : 0;
    // .F. orders before .T.
    case Value::Type::Logical: return int(a.logical()) - int(b.logical());
    default: fail(std::string("argument error ") + op);
    }
}

bool equalTest(const Value& a, const Value& b, StringMatch match, const char* op) {
    // NIL equals only NIL; comparing it with any other value yields false instead of the argument
    // error compare would raise.
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    // Only == compares arrays, through Value's own ==; under = or the orderings two arrays still
    // reach compare and fail.
    if (a.isArray() && b.isArray() && match == StringMatch::Exact) return a == b;
    return compare(a, b, match, op) == 0;
}

namespace {

const std::string& needString(const Args& a, size_t i, const char* fn) {
    // A missing argument fails in the same way as one of the wrong type, with the function's name
    // in the message.
    if (i >= a.size() || !a[i].isString()) fail(std::string("argument error ") + fn);
    return a[i].string();
}
double needNumber(const Args& a, size_t i, const char* fn) {
    if (i >= a.size() || !a[i].isNumber()) fail(std::string("argument error ") + fn);
    return a[i].number();
}
Date needDate(const Args& a, size_t i, const char* fn) {
    if (i >= a.size() || !a[i].isDate()) fail(std::string("argument error ") + fn);
    return a[i].date();
}
// An argument is given only if present and not NIL, so NIL in an optional place counts as left
// out.
bool given(const Args& a, size_t i) { return i < a.size() && !a[i].isNil(); }
std::optional<long> optNumber(const Args& a, size_t i, const char* fn) {
    if (!given(a, i)) return std::nullopt;
    // An optional argument that is present and not NIL must still be a number, or the call fails.
    return toLong(needNumber(a, i, fn));
}

// The text the pad functions work on: strings as they are, numbers and
// dates as they print; none for other types.
std::optional<std::string> padSource(const Args& a) {
    const Value& v = a[0];
    if (v.isString()) return v.string();
    // A number pads in its str() form with the leading blanks removed, and a date in its dtoc()
    // form.
    if (v.isNumber()) return ltrim(str(v.numeric()));
    if (v.isDate()) return dtoc(v.date());
    return std::nullopt;
}
// The fill character: the first of a string, byte 0 for the empty string, a
// blank otherwise.
char padFill(const Args& a) {
    // With no third argument, or one that is not a string, the fill is a blank.
    if (a.size() < 3 || !a[2].isString()) return ' ';
    const std::string& f = a[2].string();
    return f.empty() ? '\0' : f[0];
}
// A pad function: a value or a length of the wrong type gives "".
Value pad(const Args& a, std::string (*fn)(std::string_view, long, char)) {
    const std::optional<std::string> source = padSource(a);
    // A source of another type, or a length that is no number, yields "" instead of failing.
    if (!source || !a[1].isNumber()) return Value(std::string());
    const long n = toLong(a[1].number());
    // The length is checked before padding, so no oversized string is ever built.
    if (n > long(kMaxStringLength)) fail("string overflow");
    return Value(fn(*source, n, padFill(a)));
}

Value fnUpper(const Args& a, const ExprContext&) { return Value(upper(needString(a, 0, "UPPER"))); }
Value fnLower(const Args& a, const ExprContext&) { return Value(lower(needString(a, 0, "LOWER"))); }
Value fnSpace(const Args& a, const ExprContext&) {
    long n = toLong(needNumber(a, 0, "SPACE"));
    // The count is checked before space() builds the string.
    if (n > long(kMaxStringLength)) fail("string overflow");
    return Value(space(n));
}
Value fnReplicate(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "REPLICATE");
    long n = toLong(needNumber(a, 1, "REPLICATE"));
    // The product is taken in double so that a large count cannot overflow; "ab" with a count of
    // 1e12 gives 2e12 and fails. A count at or below zero skips the check.
    if (n > 0 && double(s.size()) * double(n) > double(kMaxStringLength)) fail("string overflow");
    return Value(replicate(s, n));
}
Value fnPadR(const Args& a, const ExprContext&) { return pad(a, padr); }
Value fnPadL(const Args& a, const ExprContext&) { return pad(a, padl); }
Value fnPadC(const Args& a, const ExprContext&) { return pad(a, padc); }
Value fnAllTrim(const Args& a, const ExprContext&) { return Value(alltrim(needString(a, 0, "ALLTRIM"))); }
Value fnLTrim(const Args& a, const ExprContext&) { return Value(ltrim(needString(a, 0, "LTRIM"))); }
Value fnRTrim(const Args& a, const ExprContext&) { return Value(rtrim(needString(a, 0, "RTRIM"))); }
Value fnSubStr(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "SUBSTR");
    // The start is required; the length is optional, and NIL counts as left out.
    return Value(substr(s, toLong(needNumber(a, 1, "SUBSTR")), optNumber(a, 2, "SUBSTR")));
}
Value fnLeft(const Args& a, const ExprContext&) {
    return Value(left(needString(a, 0, "LEFT"), toLong(needNumber(a, 1, "LEFT"))));
}
// A text or a count of the wrong type gives "".
Value fnRight(const Args& a, const ExprContext&) {
    // The arguments are tested, not required: a wrong type gives "" as the language does.
    if (!a[0].isString() || !a[1].isNumber()) return Value(std::string());
    return Value(right(a[0].string(), toLong(a[1].number())));
}
Value fnStr(const Args& a, const ExprContext&) {
    // Only validates the first argument; a[0].numeric() is read below so that STR keeps the
    // number's own width and decimals when they are not given.
    needNumber(a, 0, "STR");
    auto width = optNumber(a, 1, "STR");
    auto decimals = optNumber(a, 2, "STR");
    if (width && *width > long(kMaxStringLength)) fail("string overflow");
    std::optional<int> w, d;
    // A width below 1 is passed as 0, which means the default width; decimals are limited to
    // 0..15.
    if (width) w = int(std::max(*width, 0L));  // below 1: the default width
    if (decimals) d = int(std::clamp<long>(*decimals, 0, 15));
    return Value(str(a[0].numeric(), w, d));
}
Value fnStrZero(const Args& a, const ExprContext& c) {
    // Starts from STR's text and turns its leading blanks into zeros; an all-blank result, or one
    // that begins with '*', is returned unchanged.
    std::string s = fnStr(a, c).string();
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos || s[first] == '*') return Value(s);
    bool negative = s[first] == '-';
    for (size_t i = 0; i < first; ++i) s[i] = '0';
    // The minus sign moves to the front: "  -5" first becomes "00-5", then "0005", then "-005".
    if (negative) {
        s[first] = '0';
        s[0] = '-';
    }
    return Value(s);
}
// The code's low byte; a multiple of 256 other than 0 gives "".
Value fnChr(const Args& a, const ExprContext&) {
    long n = toLong(needNumber(a, 0, "CHR"));
    // 256, 512 and -256 give "", while 0 gives the one-byte string of byte 0.
    if (n != 0 && n % 256 == 0) return Value(std::string());
    // C++ % keeps the sign, so adding 256 and taking % again maps any code to 0..255: -1 gives
    // byte 255 and 300 gives byte 44.
    return Value(std::string(1, char(uint8_t(((n % 256) + 256) % 256))));
}
Value fnAsc(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "ASC");
    // The byte is read as unsigned, so the result lies in 0..255; the empty string gives 0.
    return Value(s.empty() ? 0 : int(uint8_t(s[0])));
}
Value fnLen(const Args& a, const ExprContext&) {
    // A string's length is its count of bytes, an array's its count of elements; any other type
    // fails.
    if (a[0].isString()) return Value(long(a[0].string().size()));
    if (a[0].isArray()) return Value(long(a[0].array().size()));
    fail("argument error LEN");
}
Value fnVal(const Args& a, const ExprContext&) { return Value(valNumber(needString(a, 0, "VAL"))); }
Value fnAt(const Args& a, const ExprContext&) {
    return Value(long(at(needString(a, 0, "AT"), needString(a, 1, "AT"))));
}
Value fnStrTran(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "STRTRAN");
    const std::string& search = needString(a, 1, "STRTRAN");
    // A replacement that is left out or NIL is "", so every match is deleted.
    std::string replace = given(a, 2) ? needString(a, 2, "STRTRAN") : std::string();
    // A start or a count that is not a number is not given.
    auto numberOrNone = [&a](size_t i) {
        return i < a.size() && a[i].isNumber() ? std::optional<long>(toLong(a[i].number())) : std::nullopt;
    };
    // Bound the result before building it.
    if (!search.empty() && replace.size() > search.size()) {
        // At most size / search.size() matches can occur, each adding the growth: 10 characters,
        // search "a" and replacement "xyz" give 10 + 10 × 2 = 30. Only a longer replacement can
        // grow the text, and an empty search is skipped, which also avoids dividing by zero.
        double most = double(s.size()) + double(s.size() / search.size()) * double(replace.size() - search.size());
        // The bound is a loose limit of sixteen times the longest string; makeString then checks
        // the actual result.
        if (most > double(kMaxStringLength) * 16) fail("string overflow");
    }
    return makeString(strtran(s, search, replace, numberOrNone(3), numberOrNone(4)));
}
Value fnTransform(const Args& a, const ExprContext&) {
    // A picture that is NIL counts as no picture, "".
    std::string picture = given(a, 1) ? needString(a, 1, "TRANSFORM") : std::string();
    // The value goes to transform() whatever its type.
    return makeString(transform(a[0], picture));
}
Value fnDToC(const Args& a, const ExprContext&) { return Value(dtoc(needDate(a, 0, "DTOC"))); }
Value fnDToS(const Args& a, const ExprContext&) { return Value(dtos(needDate(a, 0, "DTOS"))); }
Value fnCToD(const Args& a, const ExprContext&) { return Value(ctod(needString(a, 0, "CTOD"))); }
// The context's clock is used when set, the host's otherwise; TIME below does the same.
Value fnDate(const Args&, const ExprContext& c) { return Value(c.today ? c.today() : today()); }
Value fnTime(const Args&, const ExprContext& c) {
    return Value(c.secondsSinceMidnight ? timeString(c.secondsSinceMidnight()) : timeString());
}
Value fnEmpty(const Args& a, const ExprContext&) {
    const Value& v = a[0];
    switch (v.type()) {
    case Value::Type::Nil: return Value(true);
    case Value::Type::Number: return Value(v.number() == 0);
    // A string of only blanks, tabs, carriage returns and line feeds is empty, as is "".
    case Value::Type::String: return Value(v.string().find_first_not_of(" \t\r\n") == std::string::npos);
    case Value::Type::Logical: return Value(!v.logical());
    case Value::Type::Date: return Value(v.date().julian == 0);
    case Value::Type::Array: return Value(v.array().empty());
    }
    // Reached only for a type outside the enumerators listed.
    return Value(true);
}
// INT keeps the number's width.
Value fnInt(const Args& a, const ExprContext&) {
    const double n = std::trunc(needNumber(a, 0, "INT"));
    // The ternary turns the negative zero that trunc gives for -0.5 into plain 0; decimals become
    // 0 while the width is kept.
    return Value(Number{n == 0 ? 0.0 : n, 0, a[0].numeric().width});
}
// ABS gives a whole number at or above zero as it is; any other number
// becomes a new one, of the default width, with its decimals.
Value fnAbs(const Args& a, const ExprContext&) {
    Number n = a[0].numeric();
    needNumber(a, 0, "ABS");
    // The original Number is returned as it is, width included.
    if (n.decimals == 0 && n.value >= 0) return Value(n);
    // Width 0 is the default width.
    return Value(Number{std::fabs(n.value), n.decimals, 0});
}
Value fnRound(const Args& a, const ExprContext&) {
    double n = needNumber(a, 0, "ROUND");
    // The places are clamped to -15..15; a negative count rounds to the left of the point, and the
    // result then has 0 decimals.
    long d = std::clamp<long>(toLong(needNumber(a, 1, "ROUND")), -15, 15);
    return Value(Number{roundDecimal(n, int(d)), int(std::max(0L, d))});
}
Value fnMax(const Args& a, const ExprContext& c) {
    // Compares as = does under the current SET EXACT, and on a tie returns the first argument:
    // with SET EXACT off, MAX("ABC", "AB") gives "ABC" and MAX("AB", "ABC") gives "ABC", since
    // "AB" orders below it. Values of different types fail.
    return compare(a[0], a[1], matchOf(false, c.exact), "MAX") >= 0 ? a[0] : a[1];
}
Value fnMin(const Args& a, const ExprContext& c) {
    // The same rules as MAX; a tie returns the first argument.
    return compare(a[0], a[1], matchOf(false, c.exact), "MIN") <= 0 ? a[0] : a[1];
}
Value fnValType(const Args& a, const ExprContext&) { return Value(std::string(1, a[0].typeLetter())); }

// Parts of a date; the empty date gives 0 for each.
int datePart(const Args& a, const char* fn, int which) {
    int parts[3];
    // The index selects the part: 0 year, 1 month, 2 day.
    ymdFromDate(needDate(a, 0, fn), parts[0], parts[1], parts[2]);
    return parts[which];
}
Value fnYear(const Args& a, const ExprContext&) { return Value(datePart(a, "YEAR", 0)); }
Value fnMonth(const Args& a, const ExprContext&) { return Value(datePart(a, "MONTH", 1)); }
Value fnDay(const Args& a, const ExprContext&) { return Value(datePart(a, "DAY", 2)); }
// 1 for Sunday .. 7 for Saturday; 0 for the empty date.
int weekday(Date d) { return d.julian <= 0 ? 0 : int((d.julian + 1) % 7) + 1; }
// Gives weekday's number, 1..7, or 0 for the empty date.
Value fnDoW(const Args& a, const ExprContext&) { return Value(weekday(needDate(a, 0, "DOW"))); }
Value fnCDoW(const Args& a, const ExprContext&) {
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    const int d = weekday(needDate(a, 0, "CDOW"));
    // The number 1..7 indexes the names from 0; the empty date gives "".
    return Value(d == 0 ? std::string() : std::string(kDays[d - 1]));
}
Value fnCMonth(const Args& a, const ExprContext&) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    const int m = datePart(a, "CMONTH", 1);
    // The month 1..12 indexes the names from 0; the empty date's month of 0 gives "".
    return Value(m == 0 ? std::string() : std::string(kMonths[m - 1]));
}
// Tests of the first character; false for an empty string, a missing
// argument or one that is not a string.
template <bool (*Test)(char)>
Value firstIs(const Args& a, const char*) {
    // Checks the argument's presence itself, since these functions allow zero arguments.
    if (a.empty() || !a[0].isString()) return Value(false);
    const std::string& s = a[0].string();
    return Value(!s.empty() && Test(s[0]));
}
// Only ASCII letters count, so bytes above 127 are neither upper nor lower case.
bool isUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerChar(char c) { return c >= 'a' && c <= 'z'; }
bool isAlphaChar(char c) { return isUpperChar(c) || isLowerChar(c); }
Value fnIsAlpha(const Args& a, const ExprContext&) { return firstIs<isAlphaChar>(a, "ISALPHA"); }
Value fnIsDigit(const Args& a, const ExprContext&) { return firstIs<isDigit>(a, "ISDIGIT"); }
Value fnIsUpper(const Args& a, const ExprContext&) { return firstIs<isUpperChar>(a, "ISUPPER"); }
Value fnIsLower(const Args& a, const ExprContext&) { return firstIs<isLowerChar>(a, "ISLOWER"); }

}  // namespace

const std::unordered_map<std::string_view, Builtin>& builtins() {
    // A function-local static, built once on first use; each entry holds the least and most
    // argument counts and the function. PAD is PADR and TRIM is RTRIM, and the ISxxx tests allow
    // no argument at all.
    static const std::unordered_map<std::string_view, Builtin> table = {
        {"UPPER", {1, 1, fnUpper}},     {"LOWER", {1, 1, fnLower}},
        {"SPACE", {1, 1, fnSpace}},     {"REPLICATE", {2, 2, fnReplicate}},
        {"PADR", {2, 3, fnPadR}},       {"PADL", {2, 3, fnPadL}},
        {"PADC", {2, 3, fnPadC}},       {"PAD", {2, 3, fnPadR}},
        {"ALLTRIM", {1, 1, fnAllTrim}}, {"LTRIM", {1, 1, fnLTrim}},
        {"RTRIM", {1, 1, fnRTrim}},     {"TRIM", {1, 1, fnRTrim}},
        {"SUBSTR", {2, 3, fnSubStr}},   {"LEFT", {2, 2, fnLeft}},
        {"RIGHT", {2, 2, fnRight}},     {"STR", {1, 3, fnStr}},
        {"STRZERO", {1, 3, fnStrZero}}, {"CHR", {1, 1, fnChr}},
        {"ASC", {1, 1, fnAsc}},         {"LEN", {1, 1, fnLen}},
        {"VAL", {1, 1, fnVal}},         {"AT", {2, 2, fnAt}},
        {"STRTRAN", {2, 5, fnStrTran}}, {"TRANSFORM", {2, 2, fnTransform}},
        {"DTOC", {1, 1, fnDToC}},       {"DTOS", {1, 1, fnDToS}},
        {"CTOD", {1, 1, fnCToD}},       {"DATE", {0, 0, fnDate}},
        {"TIME", {0, 0, fnTime}},       {"EMPTY", {1, 1, fnEmpty}},
        {"INT", {1, 1, fnInt}},         {"ABS", {1, 1, fnAbs}},
        {"ROUND", {2, 2, fnRound}},     {"MAX", {2, 2, fnMax}},
        {"MIN", {2, 2, fnMin}},         {"VALTYPE", {1, 1, fnValType}},
        {"YEAR", {1, 1, fnYear}},       {"MONTH", {1, 1, fnMonth}},
        {"DAY", {1, 1, fnDay}},         {"DOW", {1, 1, fnDoW}},
        {"CDOW", {1, 1, fnCDoW}},       {"CMONTH", {1, 1, fnCMonth}},
        {"ISALPHA", {0, 1, fnIsAlpha}}, {"ISDIGIT", {0, 1, fnIsDigit}},
        {"ISUPPER", {0, 1, fnIsUpper}}, {"ISLOWER", {0, 1, fnIsLower}},
    };
    return table;
}

}  // namespace platform::expr
