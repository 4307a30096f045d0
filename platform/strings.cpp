#include "platform/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "platform/lexer.h"

namespace platform {

namespace {

constexpr int kMaxDecimals = 15;  // asked of STR with a width
constexpr int kSignificantDigits = 16;

// Blanks that lead a number or a trimmed text: space, tab, LF, CR.
bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number >= 0 as decimal digits and the place of the point:
// 0.DIGITS times ten to the power `point`, no trailing zeros.
struct Decimal {
    std::string digits;
    int point = 0;
};

void dropTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// The digits a number is rounded from, those past the sixteenth kept only to
// decide the rounding. With `raised`, the double raised by 2^-52 of itself
// (one or two units in its last place), so that a value stored just below a
// half rounds as the decimal it was written as (9.995 to 10.00), while one
// clearly below it does not.
Decimal decimalOf(double a, bool raised) {
    Decimal d;
    if (!(a > 0)) return d;
    const long double value = static_cast<long double>(a) * (raised ? 1.0L + 0x1p-52L : 1.0L);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.24Le", value);  // d.ddd...de+xx
    const std::string_view s(buffer, size_t(std::clamp(length, 0, int(sizeof buffer) - 1)));
    const size_t e = s.find('e');
    if (e == std::string_view::npos || e < 2) return d;
    d.digits = std::string(s.substr(0, 1)) + std::string(s.substr(2, e - 2));
    d.point = std::atoi(buffer + e + 1) + 1;
    dropTrailingZeros(d);
    return d;
}

// Rounds to `decimals` places after the point, halfway away from zero.
void roundAt(Decimal& d, int decimals) {
    const long keep = long(d.point) + decimals;
    if (keep >= long(d.digits.size())) return;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(0, 1, '1');
            ++d.point;
        } else {
            ++d.digits[i - 1];
        }
    }
    dropTrailingZeros(d);
}

}  // namespace

std::string fixedDecimal(double n, int decimals) {
    if (!std::isfinite(n)) return {};
    // A whole number of fewer than sixteen digits is exact as it stands.
    if (decimals >= 0 && std::fabs(n) < 1e15 && n == std::trunc(n)) {
        std::string out = std::to_string(static_cast<long long>(n));
        if (decimals > 0) out += '.' + std::string(size_t(decimals), '0');
        return out;
    }
    // Rounded once, at the decimals asked for or at the sixteenth significant
    // digit, whichever comes first; the sixteenth from the double as it is.
    Decimal d = decimalOf(std::fabs(n), false);
    if (long(d.point) + decimals < kSignificantDigits) d = decimalOf(std::fabs(n), true);
    roundAt(d, int(std::min<long>(decimals, long(kSignificantDigits) - d.point)));
    const long size = long(d.digits.size());
    auto digit = [&](long i) { return i >= 0 && i < size ? d.digits[size_t(i)] : '0'; };
    std::string out;
    if (n < 0 && size > 0) out += '-';
    if (d.point <= 0) out += '0';
    for (long i = 0; i < d.point; ++i) out += digit(i);
    if (decimals > 0) {
        out += '.';
        for (long k = 0; k < decimals; ++k) out += digit(d.point + k);
    }
    return out;
}

double roundDecimal(double n, int decimals) {
    if (!std::isfinite(n)) return n;
    const std::string text = fixedDecimal(n, decimals);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out == 0 ? 0.0 : out;
}

std::string str(double n, std::optional<int> width, std::optional<int> decimals) {
    return str(Number{n, 0, 0}, width, decimals);
}

std::string str(const Number& n, std::optional<int> width, std::optional<int> decimals) {
    int target;  // the result's columns
    int dec;
    if (width) {
        // A width asks for a whole number; below 1 it is the default width.
        target = *width < 1 ? 10 : *width;
        dec = decimals ? std::clamp(*decimals, 0, kMaxDecimals) : 0;
        if (*width < 1) dec = 0;
        if (dec > 0 && dec >= target - 1) dec = std::max(0, target - 2);
    } else {
        dec = decimals ? std::clamp(*decimals, 0, kMaxDecimals) : std::max(n.decimals, 0);
        target = n.wholeWidth() + (dec > 0 ? dec + 1 : 0);
    }
    if (!std::isfinite(n.value)) return std::string(size_t(target), '*');
    std::string digits = fixedDecimal(n.value, dec);
    if (digits.size() > size_t(target)) return std::string(size_t(target), '*');
    return std::string(size_t(target) - digits.size(), ' ') + digits;
}

Number valNumber(std::string_view text) {
    // As the language reads a number: blanks (space, tab, CR, LF) skipped, a
    // sign, digits and one point up to the first other character. Its width
    // is the text's length when it has no decimals, else the columns up to
    // the point; its decimals are the digits after the point, and after a
    // character that ended the digits, the rest of the text counts as
    // decimals too.
    const size_t length = text.size();
    size_t i = 0;
    while (i < length && isBlankChar(text[i])) ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t from = i;
    int whole = int(std::min(i, size_t(1000)));  // columns before the point
    int decimals = 0, decimalsRest = 0;
    bool point = false, nonZero = false;
    size_t end = i;  // the end of the digits and the point
    for (; i < length; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (c != '0') nonZero = true;
            if (point)
                ++decimals;
            else if (whole < 1000)
                ++whole;
            end = i + 1;
        } else if (c == '.' && !point) {
            point = true;
            end = i + 1;
        } else {
            for (; !point && i < length; ++i) {
                if (text[i] == '.')
                    point = true;
                else if (whole < 1000)
                    ++whole;
            }
            if (point) decimalsRest = int(std::min(length - i, size_t(1000)));
            break;
        }
    }
    double value = 0;
    std::string_view number = text.substr(from, end - from);
    if (number.find_first_of("0123456789") != std::string_view::npos) {
        auto [stop, error] =
            std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
        (void)stop;
        if (error == std::errc::result_out_of_range)
            value = nonZero ? HUGE_VAL : 0.0;
        else if (error != std::errc())
            value = 0;
    }
    if (negative) value = -value;
    if (value == 0) value = 0;
    Number out{value, std::min(decimals + decimalsRest, 1000), 0};
    int width;
    if (whole > 10)
        width = whole + (decimals == 0 ? 1 : 0);
    else if (out.decimals == 0)
        width = int(std::min(length, size_t(1000)));
    else if (value < 0 && whole < 2)
        width = 2;  // "-0"
    else
        width = std::max(whole, 1);
    out.width = width > 99 ? 0 : width;
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string ltrim(std::string_view s) {
    size_t first = s.find_first_not_of(" \t\n\r");
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string rtrim(std::string_view s) {
    size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string alltrim(std::string_view s) {
    size_t first = s.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

std::string padr(std::string_view s, long length, char fill) {
    if (length <= 0) return {};
    size_t n = size_t(length);
    if (s.size() >= n) return std::string(s.substr(0, n));
    std::string out(s);
    out.append(n - s.size(), fill);
    return out;
}

std::string padl(std::string_view s, long length, char fill) {
    if (length <= 0) return {};
    size_t n = size_t(length);
    if (s.size() >= n) return std::string(s.substr(0, n));
    std::string out(n - s.size(), fill);
    out.append(s);
    return out;
}

std::string padc(std::string_view s, long length, char fill) {
    if (length <= 0) return {};
    size_t n = size_t(length);
    if (s.size() >= n) return std::string(s.substr(0, n));
    size_t leftFill = (n - s.size()) / 2;
    std::string out(leftFill, fill);
    out.append(s);
    out.append(n - out.size(), fill);
    return out;
}

std::string strtran(std::string_view s, std::string_view search, std::string_view replace, std::optional<long> start,
                    std::optional<long> count) {
    if (search.empty()) return std::string(s);
    long first = start.value_or(1);
    if (first < 1) first = 1;
    long limit = count.value_or(-1);
    if (count && limit <= 0) return std::string(s);

    std::string out;
    out.reserve(s.size());
    long seen = 0;
    long replaced = 0;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t hit = s.find(search, pos);
        if (hit == std::string_view::npos) break;
        ++seen;
        out.append(s.substr(pos, hit - pos));
        if (seen >= first && (limit < 0 || replaced < limit)) {
            out.append(replace);
            ++replaced;
        } else {
            out.append(search);
        }
        pos = hit + search.size();
    }
    if (pos < s.size()) out.append(s.substr(pos));
    return out;
}

std::string space(long n) { return n > 0 ? std::string(size_t(n), ' ') : std::string(); }

std::string replicate(std::string_view s, long n) {
    std::string out;
    if (n <= 0 || s.empty()) return out;
    out.reserve(s.size() * size_t(n));
    for (long i = 0; i < n; ++i) out.append(s);
    return out;
}

std::string substr(std::string_view s, long start, std::optional<long> count) {
    long size = long(s.size());
    long from;  // 0-based
    if (start > 0)
        from = start - 1;
    else if (start == 0)
        from = 0;
    else
        from = std::max(0L, size + start);
    if (from >= size) return {};
    long n = count ? *count : size - from;
    if (n <= 0) return {};
    n = std::min(n, size - from);
    return std::string(s.substr(size_t(from), size_t(n)));
}

std::string left(std::string_view s, long n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, std::min(size_t(n), s.size())));
}

std::string right(std::string_view s, long n) {
    if (n <= 0) return {};
    size_t k = std::min(size_t(n), s.size());
    return std::string(s.substr(s.size() - k));
}

size_t at(std::string_view search, std::string_view s) {
    if (search.empty()) return 0;
    size_t hit = s.find(search);
    return hit == std::string_view::npos ? 0 : hit + 1;
}

// Julian day numbers from the proleptic Gregorian calendar.
Date dateFromYmd(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return Date{};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > last) return Date{};
    int a = (14 - month) / 12;
    int y = year + 4800 - a;
    int m = month + 12 * a - 3;
    return Date{day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045};
}

void ymdFromDate(Date d, int& year, int& month, int& day) {
    if (d.julian <= 0) {
        year = month = day = 0;
        return;
    }
    int a = d.julian + 32044;
    int b = (4 * a + 3) / 146097;
    int c = a - 146097 * b / 4;
    int e = (4 * c + 3) / 1461;
    int f = c - 1461 * e / 4;
    int m = (5 * f + 2) / 153;
    day = f - (153 * m + 2) / 5 + 1;
    month = m + 3 - 12 * (m / 10);
    year = 100 * b + e - 4800 + m / 10;
}

std::string dtoc(Date d) {
    if (d.julian <= 0) return "  /  /  ";
    int y, m, day;
    ymdFromDate(d, y, m, day);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", m, day, y % 100);
    return buffer;
}

Date ctod(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int found = 0;
    size_t i = 0;
    while (found < 3) {
        while (i < text.size() && !isDigit(text[i])) ++i;
        if (i >= text.size()) break;
        long v = 0;
        while (i < text.size() && isDigit(text[i])) {
            if (v < 100000) v = v * 10 + (text[i] - '0');
            ++i;
        }
        parts[found++] = int(v);
    }
    if (found < 3) return Date{};
    int year = parts[2];
    if (year < 100) year += 1900;
    return dateFromYmd(year, parts[0], parts[1]);
}

std::string dtos(Date d) {
    if (d.julian <= 0) return std::string(8, ' ');
    int y, m, day;
    ymdFromDate(d, y, m, day);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", y, m, day);
    return buffer;
}

Date today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string timeString(std::optional<double> secondsSinceMidnight) {
    long seconds;
    if (secondsSinceMidnight) {
        seconds = long(std::floor(*secondsSinceMidnight));
    } else {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        seconds = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    }
    seconds = ((seconds % 86400) + 86400) % 86400;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

}  // namespace platform
