#include "platform/picture.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/lexer.h"
#include "platform/strings.h"

namespace platform {
namespace {

constexpr std::string_view kKnownFunctions = "!RSKZBAE()CX";
constexpr std::string_view kTextPositions = "9#XA!NLY";
constexpr std::string_view kNumberPositions = "9#$*";

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char toUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string upperCase(std::string s) {
    for (char& c : s) c = toUpper(c);
    return s;
}
bool contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// A number placed into a numeric template, as the language places it: the
// number as STR shows it in as many columns as the template has digit
// positions (and its point), then handed out from the left, one character to
// each digit position and to each ".", which always shows a point. A "$" or
// "*" that receives a blank shows itself. A "," with a digit position
// anywhere right of it is a separator: "," after a digit, a "-" moved right
// onto it after the sign (the column left behind showing "*" under a "*",
// else a blank), in the first column ",", else what stands left of it; any
// other "," and every other character is a literal. `europeanMarks` (@E)
// shows points as "," and separators as ".". Without `withSign` a negative
// number shows its digits only (its sign is told another way). A number that
// does not fit shows stars in every digit position (`overflowed`).
std::string formatNumber(double n, const std::string& mask, bool withSign = true, bool europeanMarks = false,
                         bool* overflowed = nullptr) {
    const size_t point = mask.find('.');
    const size_t end = point == std::string::npos ? mask.size() : point;
    size_t whole = 0, decimals = 0;
    for (size_t i = 0; i < mask.size(); ++i)
        if (contains(kNumberPositions, mask[i])) ++(i < end ? whole : decimals);
    const char pointMark = europeanMarks ? ',' : '.';
    const char separatorMark = europeanMarks ? '.' : ',';
    const size_t lastPosition = mask.find_last_of(kNumberPositions);
    auto isSeparator = [&](size_t i) {
        return mask[i] == ',' && lastPosition != std::string::npos && i < lastPosition;
    };
    auto overflow = [&] {
        if (overflowed) *overflowed = true;
        std::string out = mask;
        for (size_t i = 0; i < mask.size(); ++i) {
            if (contains(kNumberPositions, mask[i]) || isSeparator(i))
                out[i] = '*';
            else if (i == point)
                out[i] = pointMark;
        }
        return out;
    };

    std::string digits = fixedDecimal(withSign ? n : std::fabs(n), int(decimals));
    if (digits.empty()) return overflow();
    if (point != std::string::npos && decimals == 0) digits += '.';
    const size_t width = whole + (point != std::string::npos ? 1 + decimals : 0);
    if (digits.size() > width) {
        // Without room for it, a zero whole part is not shown.
        if (digits.compare(0, 2, "0.") == 0)
            digits.erase(0, 1);
        else if (digits.compare(0, 3, "-0.") == 0)
            digits.erase(1, 1);
        if (digits.size() > width) return overflow();
    }
    const std::string shown = std::string(width - digits.size(), ' ') + digits;

    std::string out(mask.size(), ' ');
    size_t k = 0;
    auto next = [&] { return k < shown.size() ? shown[k++] : ' '; };
    for (size_t i = 0; i < mask.size(); ++i) {
        const char m = mask[i];
        if (contains(kNumberPositions, m)) {
            char c = next();
            if (c == ' ' && i < end && (m == '$' || m == '*')) c = m;
            out[i] = c;
        } else if (m == '.') {
            next();
            out[i] = pointMark;
        } else if (isSeparator(i)) {
            if (i == 0 || isDigit(out[i - 1])) {
                out[i] = separatorMark;
            } else if (out[i - 1] == '-') {
                out[i - 1] = mask[i - 1] == '*' ? '*' : ' ';
                out[i] = '-';
            } else {
                out[i] = out[i - 1];
            }
        } else {
            out[i] = m;
        }
    }
    return out;
}

bool anyEditable(char type, const std::string& mask) {
    for (char m : mask)
        if (editablePosition(type, m)) return true;
    return false;
}

// Text through a template. Without @R a template literal takes the place of
// the character under it; with `stopAtEnd` (TRANSFORM) the result ends with
// the value when that is shorter than the template.
// TRANSFORM (`stopAtEnd`) takes the template's letters in either case.
std::string formatText(const std::string& value, const Picture& picture, const std::string& mask, bool stopAtEnd) {
    const bool upper = picture.has('!');
    auto shown = [upper](std::string text) {
        if (upper)
            for (char& c : text) c = toUpper(c);
        return text;
    };
    if (mask.empty()) return shown(value);
    const bool r = picture.has('R');
    const std::string positions = stopAtEnd ? upperCase(mask) : mask;
    if (r && !anyEditable('C', positions)) return mask + shown(value);
    std::string out;
    out.reserve(mask.size());
    size_t j = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char m = positions[i];
        if (stopAtEnd && !r && j >= value.size()) break;
        if (contains(kTextPositions, m)) {
            char c = j < value.size() ? value[j] : ' ';
            ++j;
            if (m == 'Y')
                c = toUpper(c) == 'Y' ? 'Y' : 'N';
            else if (upper || m == '!')
                c = toUpper(c);
            out += c;
        } else {
            out += mask[i];
            if (!r) ++j;  // the literal takes the character's place
        }
    }
    return out;
}

// DD/MM/YY, the European order.
std::string dtocEuropean(Date d) {
    const std::string american = dtoc(d);
    return american.substr(3, 3) + american.substr(0, 3) + american.substr(6);
}

// @( and @) around a negative number shown without its sign. @( puts "(" in
// the first column; @) on the last of the blanks that follow the first
// column, or like @( when none follows it. "(" goes in front instead when the
// first column holds a digit of the number or a star of one that did not fit
// (`firstIsNumber`).
std::string parenthesized(std::string out, bool digitsOnly, bool firstIsNumber) {
    size_t at = 0;
    if (digitsOnly && out.size() > 1 && out[1] == ' ') {
        at = 1;
        while (at + 1 < out.size() && out[at + 1] == ' ') ++at;
    }
    if (out.empty() || (at == 0 && firstIsNumber))
        out.insert(0, 1, '(');
    else
        out[at] = '(';
    return out + ')';
}

std::string transformNumber(const Value& value, const Picture& picture) {
    const double n = value.number();
    const std::string& mask = picture.mask();
    const std::string probe = fixedDecimal(n, 15);
    const bool negative = probe.empty() ? n < 0 : probe.front() == '-';
    const bool parens = negative && (picture.has('(') || picture.has(')'));
    const bool signless = parens || (negative && picture.has('X'));
    const bool templated = anyEditable('N', mask);
    std::string out;
    bool overflowed = false;
    if (templated) {
        if (picture.has('Z') && n == 0)
            out = std::string(mask.size(), ' ');
        else
            out = formatNumber(n, mask, !signless, picture.has('E'), &overflowed);
    } else {
        Number shown = value.numeric();
        if (signless) {
            shown.width = shown.wholeWidth();  // the columns of the number with its sign
            shown.value = std::fabs(n);
        }
        out = str(shown);
        overflowed = !out.empty() && out.front() == '*';
        if (picture.has('Z') && n == 0) out = std::string(out.size(), ' ');
        if (picture.has('E'))
            for (char& c : out) c = c == '.' ? ',' : c == ',' ? '.' : c;
    }
    if (parens) {
        const bool numberColumn = !templated || (!mask.empty() && contains(kNumberPositions, mask.front()));
        const bool firstIsNumber = !out.empty() && numberColumn && (isDigit(out.front()) || overflowed);
        out = parenthesized(out, !picture.has('('), firstIsNumber);
    }
    if (picture.has('C') && n > 0) out += " CR";
    if (picture.has('X') && negative) out += " DB";
    if (picture.has('B')) {
        // Left-justified as a whole, "(" of @( staying in front.
        const size_t keep = parens && picture.has('(') ? 1 : 0;
        out = out.substr(0, keep) + padr(ltrim(out.substr(keep)), long(out.size() - keep));
    }
    return out;
}

// Without @R a logical shows by the template's first character: T/F for L
// or #, Y/N for Y, else that character. With @R every character counts:
// the first L, # or Y (in either case) shows the value, later ones a blank,
// the others themselves; without any of them the value follows the
// template.
std::string transformLogical(bool value, const Picture& picture) {
    const std::string& mask = picture.mask();
    std::string out;
    if (!picture.has('R') || mask.empty()) {
        const char m = mask.empty() ? 'L' : toUpper(mask.front());
        if (m == 'Y')
            out = value ? "Y" : "N";
        else if (m == 'L' || m == '#')
            out = value ? "T" : "F";
        else
            out = std::string(1, mask.front());
    } else {
        bool shown = false;
        for (char c : mask) {
            const char m = toUpper(c);
            if (m == 'L' || m == '#' || m == 'Y') {
                out += shown ? ' ' : m == 'Y' ? (value ? 'Y' : 'N') : (value ? 'T' : 'F');
                shown = true;
            } else {
                out += c;
            }
        }
        if (!shown) out += value ? 'T' : 'F';
    }
    if (picture.has('Z')) out.assign(out.size(), ' ');
    return out;
}

std::string transformDate(Date date, const Picture& picture) {
    std::string out = picture.has('E') ? dtocEuropean(date) : dtoc(date);
    if (picture.has('Z')) return std::string(out.size(), ' ');
    if (picture.has('B')) out = padr(ltrim(out), long(out.size()));
    return out;
}

// The digits STR shows the value with; its decimals bounded as STR bounds them.
std::string defaultNumberMask(const Value& value) {
    const std::string shown = str(value.numeric());
    const size_t dot = shown.find('.');
    if (dot == std::string::npos) return std::string(shown.size(), '9');
    return std::string(dot, '9') + "." + std::string(shown.size() - dot - 1, '9');
}

}  // namespace

Picture::Picture(std::string_view text) {
    if (!text.empty() && text.front() == '@') {
        size_t blank = text.find_first_of(" \t");
        std::string_view functions =
            text.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
        mask_ = blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
        for (size_t i = 0; i < functions.size(); ++i) {
            char f = toUpper(functions[i]);
            functions_ += f;
            if (!contains(kKnownFunctions, f)) functionsKnown_ = false;
            if (f == 'S') {
                int width = 0;
                bool any = false;
                while (i + 1 < functions.size() && isDigit(functions[i + 1])) {
                    width = std::min(width * 10 + (functions[++i] - '0'), 65535);
                    any = true;
                }
                if (any && width > 0) scroll_ = width;
            }
        }
    } else {
        mask_ = std::string(text);
    }
}

bool editablePosition(char type, char m) {
    switch (type) {
    case 'C': return contains(kTextPositions, m);
    case 'N': return contains(kNumberPositions, m);
    case 'L': return m == 'L' || m == 'Y';
    case 'D': return m == '9' || m == '#';
    default: return false;
    }
}

std::string fieldMask(const Value& value, const Picture& picture) {
    const char type = value.typeLetter();
    const std::string& mask = picture.mask();
    if (type != 'D' && !mask.empty() && anyEditable(type, mask)) return mask;
    switch (type) {
    case 'C': return std::string(value.string().size(), 'X');
    case 'N': return defaultNumberMask(value);
    case 'L': return "L";
    case 'D': return "99/99/99";  // a date shows as DTOC shows it, whatever the template
    default: return {};
    }
}

std::string formatField(const Value& value, const Picture& picture, const std::string& mask) {
    switch (value.typeLetter()) {
    case 'C': return formatText(value.string(), picture, mask, false);
    case 'N': {
        if (picture.has('Z') && value.number() == 0) return std::string(mask.size(), ' ');
        std::string out = formatNumber(value.number(), mask, true, picture.has('E'));
        if (picture.has('B')) out = padr(ltrim(out), long(out.size()));
        return out;
    }
    case 'L': {
        std::string out = mask;
        for (char& m : out)
            if (m == 'L' || m == 'Y') m = value.logical() ? (m == 'Y' ? 'Y' : 'T') : (m == 'Y' ? 'N' : 'F');
        return out;
    }
    case 'D': return padr(picture.has('E') ? dtocEuropean(value.date()) : dtoc(value.date()), long(mask.size()));
    default: return std::string(mask.size(), ' ');
    }
}

std::string transform(const Value& value, std::string_view text) {
    const Picture picture(text);
    std::string out;
    switch (value.typeLetter()) {
    case 'C':
        out = formatText(value.string(), picture, picture.mask(), true);
        if (picture.has('Z')) out.assign(out.size(), ' ');  // @Z blanks text, whatever it holds
        break;
    case 'N': out = transformNumber(value, picture); break;
    case 'L': out = transformLogical(value.logical(), picture); break;
    case 'D': out = transformDate(value.date(), picture); break;
    default: return {};
    }
    if (auto width = picture.scrollWidth(); width && size_t(*width) < out.size()) out.resize(size_t(*width));
    return out;
}

std::optional<char> acceptTyped(char type, char m, const Picture& picture, char typed) {
    const char upper = toUpper(typed);
    if (type == 'L' || m == 'L' || m == 'Y') {
        if (m == 'Y') return upper == 'Y' || upper == 'N' ? std::optional<char>(upper) : std::nullopt;
        return contains("TFYN", upper) ? std::optional<char>(upper) : std::nullopt;
    }
    const bool sign = typed == '-' || typed == '+';
    std::optional<char> out;
    switch (m) {
    case '9':
    case '$':
    case '*':
        if (isDigit(typed) || (type == 'N' && sign)) out = typed;
        break;
    case '#':
        if (isDigit(typed) || typed == ' ' || sign) out = typed;
        break;
    case 'A':
        if (isLetter(typed)) out = typed;
        break;
    case 'N':
        if (isLetter(typed) || isDigit(typed)) out = typed;
        break;
    case '!': out = upper; break;
    case 'X': out = typed; break;
    default: break;
    }
    if (!out) return std::nullopt;
    if (type == 'C') {
        if (picture.has('A') && !isLetter(*out)) return std::nullopt;
        if (picture.has('!')) out = toUpper(*out);
    }
    return out;
}

Value fieldValue(const std::string& text, const Picture& picture, const std::string& mask, const Value& original) {
    switch (original.typeLetter()) {
    case 'C': {
        std::string out;
        size_t stored = 0;  // characters of the value the template covers
        for (size_t i = 0; i < text.size(); ++i) {
            const bool literal = i < mask.size() && !editablePosition('C', mask[i]);
            if (literal && picture.has('R')) continue;
            out += text[i];
            ++stored;
        }
        const std::string& before = original.string();
        if (before.size() > stored) out += before.substr(stored);
        return Value(out);
    }
    case 'N': {
        std::string digits;
        bool negative = false;
        int decimals = 0;
        bool afterPoint = false;
        for (size_t i = 0; i < text.size() && i < mask.size(); ++i) {
            const char m = mask[i], c = text[i];
            if (m == '.' && !afterPoint) {
                digits += '.';
                afterPoint = true;
            } else if (editablePosition('N', m)) {
                if (afterPoint) ++decimals;
                if (c == '-' || c == '(') negative = true;
                if (isDigit(c)) digits += c;  // blanks between digits do not count
            }
        }
        Number n = valNumber(digits);
        // The number keeps the width it had before the edit.
        return Value(Number{negative ? -n.value : n.value, decimals, original.numeric().width});
    }
    case 'L': {
        for (size_t i = 0; i < text.size() && i < mask.size(); ++i)
            if (editablePosition('L', mask[i])) return Value(text[i] == 'T' || text[i] == 'Y');
        return Value(false);
    }
    case 'D':
        if (picture.has('E') && text.size() >= 6)
            return Value(ctod(text.substr(3, 3) + text.substr(0, 3) + text.substr(6)));
        return Value(ctod(text));
    default: return original;
    }
}

}  // namespace platform
