// String, number and date conversions of the run time, with the results the
// language's programs expect. Text is code page 437 bytes; positions count
// from 1 as the language counts them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace platform {

// The longest string the language makes; longer results are refused.
inline constexpr size_t kMaxStringLength = 65535;

// STR: `n` right-aligned in `width` columns with `decimals` digits after the
// point (rounded as fixedDecimal rounds); a width alone asks for no decimals,
// and a width below 1 is the default width 10. Without a width: the number's
// own whole-part width (Number::wholeWidth), plus the point and the decimals
// when there are any. A number that does not fit gives asterisks.
std::string str(double n, std::optional<int> width = std::nullopt, std::optional<int> decimals = std::nullopt);
// STR of a number that carries its own decimals (a Value's Number).
std::string str(const Number& n, std::optional<int> width = std::nullopt, std::optional<int> decimals = std::nullopt);

// `n` as text with `decimals` digits after the point, rounded once, halfway
// away from zero, as the language rounds: at the decimals asked for or at the
// sixteenth significant digit, whichever comes first (the places past it are
// zeros). Before the sixteenth digit it rounds the double raised by 2^-52 of
// itself, so that a value stored a unit or two of its last place below a
// half rounds up as the decimal written (1.005 and 9.995 to two places are
// "1.01" and "10.00"). A "-" leads a
// negative result that is not zero; a negative count of decimals rounds to
// tens, hundreds... and shows no point. Infinite and NaN values give "".
std::string fixedDecimal(double n, int decimals);
// ROUND: `n` rounded the same way, as the nearest double.
double roundDecimal(double n, int decimals);

// VAL: leading blanks (space, tab, CR, LF) skipped, an optional sign, digits
// and one decimal point up to the first other character; no digits give 0.
// The width is the text's length when there are no decimals, else the
// columns before the point (one more past ten digits; at least 1, and 2 for a
// value below zero); the decimals are the
// digits after the point, and when another character ended the digits after
// a point, the rest of the text counts as decimals too ("1..." has two).
Number valNumber(std::string_view text);
inline double val(std::string_view text) { return valNumber(text).value; }

std::string upper(std::string_view s);  // a-z only, as the English nation module does
std::string lower(std::string_view s);
// Leading blanks are spaces, tabs, CR and LF; trailing blanks only spaces.
std::string alltrim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// Pad with `fill` or cut to `length` (a negative length gives "").
// Cutting keeps the leftmost characters for all three.
std::string padr(std::string_view s, long length, char fill = ' ');
std::string padl(std::string_view s, long length, char fill = ' ');
std::string padc(std::string_view s, long length, char fill = ' ');

// STRTRAN: every occurrence of `search` (from occurrence `start`, at most
// `count` of them) replaced by `replace`. An empty search changes nothing.
std::string strtran(std::string_view s, std::string_view search, std::string_view replace = {},
                    std::optional<long> start = std::nullopt, std::optional<long> count = std::nullopt);

std::string space(long n);                          // n blanks, "" when n <= 0
std::string replicate(std::string_view s, long n);  // "" when n <= 0

// SUBSTR: a start of 0 counts as 1, a negative start counts from the end;
// without a count, to the end.
std::string substr(std::string_view s, long start, std::optional<long> count = std::nullopt);
std::string left(std::string_view s, long n);
std::string right(std::string_view s, long n);
// AT: 1-based position of the first occurrence, 0 when absent or `search` is empty.
size_t at(std::string_view search, std::string_view s);

// Dates, in the default American format MM/DD/YY with the century 1900.
Date dateFromYmd(int year, int month, int day);  // the empty date when invalid
void ymdFromDate(Date d, int& year, int& month, int& day);
std::string dtoc(Date d);          // "  /  /  " for the empty date
Date ctod(std::string_view text);  // the empty date when not a valid date
std::string dtos(Date d);          // YYYYMMDD, eight blanks for the empty date
Date today();                      // DATE(): the host's local date
// TIME: seconds since midnight as HH:MM:SS; without an argument the host's local time.
std::string timeString(std::optional<double> secondsSinceMidnight = std::nullopt);

// A field that holds nothing but spaces (or nothing at all), as the design's
// text fields are blank-filled.
inline bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace platform
