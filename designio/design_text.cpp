/*
 * Converts design records (fixed-width byte strings of kRecordSize) to and from a line-based text.
 * The text has a fixed first line, optional header keys (function, table, eof-byte), then one line
 * per entity: a kind word, its placed coordinates, and key=value pairs. parseTextDesign reads
 * through LineReader, readValue, readEntity and readHeader into a local DesignRecords. It replaces
 * out only when the whole text parses, and otherwise reports the line and the character column.
 * textDesign and textLine write the text back, leaving out fields that still hold the value
 * emptyRecord gives them. Quoted strings carry code page 437 bytes as UTF-8, with escapes.
 */
#include "designio/design_text.h"

#include <array>
#include <cstdio>

#include "platform/lexer.h"
#include "platform/codepage.h"
#include "platform/strings.h"

namespace designio {

namespace {

// The words of the kinds, by kind code 0..9; "none" is a record of no kind.
constexpr std::array<std::string_view, 10> kKindWords = {
    "none",          "scroll", "double-box", "single-box", "horizontal-line",
    "vertical-line", "say",    "say-get",    "read",       "default-color",
};

// How many coordinates a kind places after its word: boxes and lines four
// (row, column, row 2, column 2), Say and Say/Get two, Read and Default
// Color none, a record of no kind four.
size_t placedCoordinates(size_t kind) {
    // Kinds 6 and 7 (say, say-get) take two coordinates, and 8 and 9 (read, default-color) take
    // none. Every other code, 0 included, takes four.
    if (kind == 6 || kind == 7) return 2;
    if (kind == 8 || kind == 9) return 0;
    return 4;
}

// The record's fields in the order a line writes them.
enum class FieldKind { Number, Text };
struct Key {
    std::string_view name;
    RecordField at;
    FieldKind kind;
};
// The first four entries are the coordinates y1, x1, y2, x2, in that order. readEntity and
// textLine index them by position (k < placed, k < 4), so the order cannot change.
constexpr std::array<Key, 12> kKeys = {{
    {"y1", kY1Field, FieldKind::Number},
    {"x1", kX1Field, FieldKind::Number},
    {"y2", kY2Field, FieldKind::Number},
    {"x2", kX2Field, FieldKind::Number},
    {"color", kColorField, FieldKind::Text},
    {"text", kTextField, FieldKind::Text},
    {"var", kVarField, FieldKind::Text},
    {"type", kTypeField, FieldKind::Text},
    {"picture", kPictureField, FieldKind::Text},
    {"when", kWhenField, FieldKind::Text},
    {"valid", kValidField, FieldKind::Text},
    {"size", kSizeField, FieldKind::Number},
}};
constexpr std::string_view kKindKey = "kind";
constexpr std::string_view kFunctionKey = "function";
constexpr std::string_view kTableKey = "table";
constexpr std::string_view kEofKey = "eof-byte";
constexpr std::string_view kYes = "yes";

// The number field as a writer of designs puts `n`: right-aligned, or
// asterisks when it does not fit.
std::string numberField(long n, size_t width) {
    const std::string digits = std::to_string(n);
    // Example: numberField(-5, 3) gives " -5", and numberField(1234, 3) gives "***".
    return digits.size() > width ? std::string(width, '*') : std::string(width - digits.size(), ' ') + digits;
}

// What a record of this kind holds before a line sets its fields.
std::string emptyRecord(char kindByte) {
    std::string record(kRecordSize, ' ');
    record[kKindField.offset] = kindByte;
    // "-1" is written over the first two bytes of each coordinate field. size gets 0,
    // right-aligned to its width.
    for (size_t k = 0; k < 4; ++k) record.replace(kKeys[k].at.offset, 2, "-1");
    record.replace(kSizeField.offset, kSizeField.width, numberField(0, kSizeField.width));
    return record;
}

// True, with its `value`, when a number field holds the number as a writer
// of designs puts it; a line then writes the number, otherwise the field's
// bytes quoted as they stand.
bool canonicalNumber(std::string_view field, long& value) {
    // A field of blanks only is not canonical. Example: width 4 with "  42" reads 42 and rebuilds
    // to "  42", so it is canonical. " 042" reads 42 but rebuilds to "  42", so it is not, and
    // gets quoted.
    size_t i = field.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    const bool negative = field[i] == '-';
    if (negative) ++i;
    long n = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        n = n * 10 + (field[i] - '0');
    }
    value = negative ? -n : n;
    // A lone "-" reads as 0 and fails this comparison, so it too is quoted.
    return numberField(value, field.size()) == field;
}

void appendHex(std::string& out, unsigned char byte) {
    char hex[5];
    // "\xHH" is four characters plus the terminator, which fits hex[5].
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

// A quoted string: code page 437 bytes as their Unicode characters; quotes,
// backslashes, control bytes, DEL and the non-breaking space escaped.
void appendQuoted(std::string& out, std::string_view bytes) {
    out += '"';
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F || u == 0xFF) {
            appendHex(out, u);
        } else if (u < 0x80) {
            out += c;
        } else {
            // Each byte from 0x80 upward is converted on its own to the character that code page
            // 437 gives it.
            out += platform::cp437TextToUtf8(std::string_view(&c, 1));
        }
    }
    out += '"';
}

void appendNumber(std::string& out, std::string_view field) {
    long value = 0;
    // Canonical numbers are written bare. Anything else is quoted, so that its exact bytes can be
    // restored.
    if (canonicalNumber(field, value))
        out += std::to_string(value);
    else
        appendQuoted(out, field);
}

// ---- Reading ----

struct Failure {
    size_t offset;  // in the line
    std::string message;
};

// A line taken apart token by token.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ >= line_.size(); }
    void skipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    // True when a blank or the end follows.
    bool atSeparator() const { return atEnd() || line_[pos_] == ' ' || line_[pos_] == '\t'; }
    char peek() const { return atEnd() ? '\0' : line_[pos_]; }
    // Takes `c` when it is next.
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    // Letters, digits and '-', starting with a letter.
    std::string_view word() {
        const size_t start = pos_;
        if (pos_ < line_.size() && isLower(line_[pos_])) {
            while (pos_ < line_.size() &&
                   (isLower(line_[pos_]) || platform::isDigit(line_[pos_]) || line_[pos_] == '-'))
                ++pos_;
        }
        return line_.substr(start, pos_ - start);
    }

    // An optional sign and digits; nullopt (nothing taken) when none is here.
    std::optional<long> number(Failure& failure) {
        // A sign without digits gives nullopt and takes nothing. More than 9 digits sets failure
        // without moving; readValue tells the two cases apart by failure.message. Nine digits at
        // most (999999999) keep n inside a 32-bit long.
        size_t i = pos_;
        if (i < line_.size() && (line_[i] == '-' || line_[i] == '+')) ++i;
        const size_t digits = i;
        while (i < line_.size() && platform::isDigit(line_[i])) ++i;
        if (i == digits) return std::nullopt;
        const std::string_view text = line_.substr(pos_, i - pos_);
        if (i - digits > 9) {
            failure = {pos_, std::string(text) + " is wider than its field"};
            return std::nullopt;
        }
        long n = 0;
        for (size_t k = digits; k < i; ++k) n = n * 10 + (line_[k] - '0');
        pos_ = i;
        // Example: "+7" gives 7, and "-0" gives 0.
        return text[0] == '-' ? -n : n;
    }

    // A quoted string at the reader, as code page 437 bytes; false with the
    // failure set when it is malformed.
    bool quoted(std::string& bytes, Failure& failure) {
        // The caller has seen the opening quote at pos_; it is stepped over here.
        const size_t open = pos_;
        ++pos_;
        bytes.clear();
        while (pos_ < line_.size()) {
            const auto u = static_cast<unsigned char>(line_[pos_]);
            if (u == '"') {
                ++pos_;
                return true;
            }
            if (u == '\\') {
                const size_t at = pos_;
                // A backslash as the line's last character leaves the loop and is reported as an
                // unterminated string.
                if (pos_ + 1 >= line_.size()) break;
                const char e = line_[pos_ + 1];
                if (e == '"' || e == '\\') {
                    bytes += e;
                    pos_ += 2;
                } else if (e == 'x' && pos_ + 3 < line_.size() && isHex(line_[pos_ + 2]) && isHex(line_[pos_ + 3])) {
                    bytes += char(hexValue(line_[pos_ + 2]) * 16 + hexValue(line_[pos_ + 3]));
                    pos_ += 4;
                } else {
                    failure = {at, "unknown escape; a string knows \\\", \\\\ and \\xHH"};
                    return false;
                }
            } else if (u < 0x20 || u == 0x7F) {
                failure = {pos_, "a control character in a string; write it as \\xHH"};
                return false;
            } else if (u < 0x80) {
                bytes += char(u);
                ++pos_;
            } else {
                // A continuation byte or an invalid lead gives length 0, so it fails as not UTF-8.
                // The sequence must convert to exactly one byte.
                const size_t length = sequenceLength(u);
                const std::string_view sequence = line_.substr(pos_, length);
                std::optional<platform::Cp437Text> converted;
                if (length > 0 && sequence.size() == length) converted = platform::utf8TextToCp437(sequence);
                if (!converted || converted->text.size() != 1) {
                    failure = {pos_, "not UTF-8 text"};
                    return false;
                }
                if (!converted->lacking.empty()) {
                    char code[16];
                    // Only the first character with no code page 437 byte is named.
                    std::snprintf(code, sizeof code, "U+%04X", unsigned(converted->lacking[0].c));
                    failure = {pos_, std::string(code) + " is not in code page 437"};
                    return false;
                }
                bytes += converted->text;
                pos_ += length;
            }
        }
        failure = {open, "unterminated string"};
        return false;
    }

private:
    static bool isLower(char c) { return c >= 'a' && c <= 'z'; }
    static bool isHex(char c) { return platform::isHexDigit(c); }
    // (c | 0x20) turns A-F into a-f before the subtraction.
    static int hexValue(char c) { return platform::isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
    static size_t sequenceLength(unsigned char lead) {
        // Lead bytes C2-DF start 2-byte sequences, E0-EF 3-byte and F0-F4 4-byte. C0, C1 and F5-FF
        // give 0.
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        return 0;
    }

    std::string_view line_;
    size_t pos_ = 0;
};

// A value after '=' or a coordinate: a number, a quoted string, or a word.
struct Value {
    // offset is where the value starts in the line; error messages point there.
    enum class Form { Number, String, Word } form = Form::Number;
    long number = 0;
    std::string bytes;  // String, Word
    size_t offset = 0;
};

std::optional<Value> readValue(LineReader& in, Failure& failure) {
    Value v;
    v.offset = in.offset();
    if (in.peek() == '"') {
        v.form = Value::Form::String;
        if (!in.quoted(v.bytes, failure)) return std::nullopt;
    } else if (std::optional<long> n = in.number(failure)) {
        v.number = *n;
    } else if (!failure.message.empty()) {
        return std::nullopt;
    } else if (std::string_view w = in.word(); !w.empty()) {
        v.form = Value::Form::Word;
        v.bytes = std::string(w);
    } else {
        failure = {in.offset(), "expected a number or a quoted string"};
        return std::nullopt;
    }
    // A value must be followed by a blank or the line's end, so "12x" and "\"a\"b" both fail.
    if (!in.atSeparator()) {
        failure = {in.offset(), "expected a blank or the end of the line"};
        return std::nullopt;
    }
    return v;
}

// The field bytes a value gives a number field of `at`, or a failure.
// `name` is the key, "" for a coordinate placed after the kind.
bool numberValue(const Value& v, RecordField at, std::string_view name, std::string& field, Failure& failure) {
    // A coordinate has no key name, so its messages have no "name: " prefix.
    const std::string prefix = name.empty() ? std::string() : std::string(name) + ": ";
    const std::string wider = " is wider than its field of " + std::to_string(at.width) + " columns";
    if (v.form == Value::Form::Number) {
        field = numberField(v.number, at.width);
        // Asterisks from numberField mean the number overflowed the width, e.g. 123 in a field of
        // 2.
        if (field.find('*') == std::string::npos) return true;
        failure = {v.offset, prefix + std::to_string(v.number) + wider};
        return false;
    }
    if (v.form != Value::Form::String) {
        failure = {v.offset, prefix + "expected a number"};
        return false;
    }
    if (v.bytes.size() > at.width) {
        failure = {v.offset, prefix + "\"" + v.bytes + "\"" + wider};
        return false;
    }
    // Right-aligned like every number field; its bytes must read as a number.
    field = std::string(at.width - v.bytes.size(), ' ') + v.bytes;
    if (isNumberField(field)) return true;
    failure = {v.offset, prefix + "\"" + v.bytes + "\" is not a number (blanks, a sign and digits, or asterisks)"};
    return false;
}

// The key named `name`, or kKeys.size().
size_t keyIndex(std::string_view name) {
    for (size_t k = 0; k < kKeys.size(); ++k) {
        if (kKeys[k].name == name) return k;
    }
    return kKeys.size();
}

std::string takesCoordinates(std::string_view word, size_t placed) {
    // Example: "say takes 2 coordinates", and "say takes 2 coordinates before its keys" when a key
    // comes too early.
    return std::string(word) + " takes " + std::to_string(placed) + (placed == 1 ? " coordinate" : " coordinates");
}

// The rest of an entity line, after its word, into `record`.
std::optional<Failure> readEntity(LineReader& in, size_t kind, std::string_view word, std::string& record) {
    Failure failure;
    // The kind byte is '0' plus the kind, e.g. '7' for say-get.
    record = emptyRecord(char('0' + kind));
    std::array<bool, kKeys.size()> seen{};
    bool kindSeen = false;
    const size_t placed = placedCoordinates(kind);
    size_t coordinates = 0;
    for (;;) {
        in.skipBlanks();
        if (in.atEnd()) break;
        const size_t start = in.offset();
        // Anything not starting with a lower-case letter is a coordinate. Coordinates fill y1, x1,
        // y2, x2 in turn.
        if (!(in.peek() >= 'a' && in.peek() <= 'z')) {
            // A coordinate.
            std::optional<Value> v = readValue(in, failure);
            if (!v) return failure;
            // The check comes after the value is read, so a malformed extra value reports its own
            // error first.
            if (coordinates == placed) return Failure{start, takesCoordinates(word, placed)};
            std::string field;
            if (!numberValue(*v, kKeys[coordinates].at, "", field, failure)) return failure;
            record.replace(kKeys[coordinates].at.offset, kKeys[coordinates].at.width, field);
            // The coordinate is marked as seen, so a later y1= after a positional y1 counts as
            // given twice. For a say, y2= and x2= may still come as keys.
            seen[coordinates++] = true;
            continue;
        }
        const std::string_view name = in.word();
        if (!in.take('=')) return Failure{in.offset(), "expected '=' after " + std::string(name)};
        // A key is allowed only after all placed coordinates, e.g. "say 3 color=\"W\"" fails
        // because a second coordinate is missing.
        if (coordinates < placed) return Failure{start, takesCoordinates(word, placed) + " before its keys"};
        std::optional<Value> v = readValue(in, failure);
        if (!v) return failure;
        if (name == kKindKey) {
            if (kind != 0) return Failure{start, "kind= belongs to none alone"};
            if (kindSeen) return Failure{start, "kind given twice"};
            kindSeen = true;
            // kind=0 and kind="0" both give the byte '0'; kind="*" gives '*'. Any other value is
            // refused.
            const bool zero = (v->form == Value::Form::Number && v->number == 0) ||
                              (v->form == Value::Form::String && v->bytes == "0");
            if (!zero && !(v->form == Value::Form::String && v->bytes == "*"))
                return Failure{v->offset, "kind: none takes 0 or \"*\""};
            record[kKindField.offset] = zero ? '0' : '*';
            continue;
        }
        const size_t k = keyIndex(name);
        if (k == kKeys.size()) return Failure{start, "unknown key " + std::string(name)};
        if (seen[k]) return Failure{start, std::string(name) + " given twice"};
        seen[k] = true;
        const Key& key = kKeys[k];
        std::string field;
        if (key.kind == FieldKind::Number) {
            if (!numberValue(*v, key.at, name, field, failure)) return failure;
        } else {
            if (v->form != Value::Form::String)
                return Failure{v->offset, std::string(name) + ": expected a quoted string"};
            // Text longer than the field is refused. Shorter text is padded with blanks on the
            // right, and textLine trims them again.
            if (v->bytes.size() > key.at.width)
                return Failure{v->offset, std::string(name) + ": " + std::to_string(v->bytes.size()) +
                                              " characters are wider than its field of " +
                                              std::to_string(key.at.width)};
            field = platform::padr(v->bytes, long(key.at.width));
        }
        record.replace(key.at.offset, key.at.width, field);
    }
    // The line ended before all placed coordinates were given. The error points at the line's end.
    if (coordinates < placed) return Failure{in.offset(), takesCoordinates(word, placed)};
    return std::nullopt;
}

// A header line's key and value into `design`.
std::optional<Failure> readHeader(LineReader& in, std::string_view name, size_t start, DesignRecords& design,
                                  std::array<bool, 3>& seen) {
    Failure failure;
    // which is 0 for function, 1 for table, 2 for eof-byte and 3 for an unknown key. seen is
    // indexed the same way.
    const size_t which = name == kFunctionKey ? 0 : name == kTableKey ? 1 : name == kEofKey ? 2 : 3;
    if (which == 3) return Failure{start, "unknown header key " + std::string(name)};
    if (seen[which]) return Failure{start, std::string(name) + " given twice"};
    seen[which] = true;
    std::optional<Value> v = readValue(in, failure);
    if (!v) return failure;
    in.skipBlanks();
    if (!in.atEnd()) return Failure{in.offset(), "a header line holds one key=value"};
    if (which == 2) {
        // eof-byte accepts only the bare word yes. A quoted "yes" is refused.
        if (v->form != Value::Form::Word || v->bytes != kYes) return Failure{v->offset, "eof-byte: expected yes"};
        design.endMark = true;
        return std::nullopt;
    }
    if (v->form != Value::Form::String) return Failure{v->offset, std::string(name) + ": expected a quoted string"};
    (which == 0 ? design.info.function : design.info.table) = std::move(v->bytes);
    return std::nullopt;
}

// The column of byte `offset` of `line`, in characters from 1.
size_t columnOf(std::string_view line, size_t offset) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. So with "é=" (3
    // bytes), offset 2 gives column 2.
    size_t column = 1;
    for (size_t i = 0; i < offset && i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

}  // namespace

std::string TextDesignError::text() const {
    // Example: "3:14: error: unknown key foo".
    return std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}

std::optional<TextDesignError> parseTextDesign(std::string_view text, DesignRecords& out) {
    DesignRecords design;
    std::array<bool, 3> headerSeen{};
    // A UTF-8 byte order mark is dropped before the first line is read.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t number = 0;
    size_t pos = 0;
    bool first = true;
    std::string record;
    // "|| first" runs the loop once for empty text, so an empty text fails on its missing first
    // line. After a final '\n', pos equals size and no empty last line is read.
    while (pos < text.size() || first) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // A CR before the LF is removed, so CR LF text reads the same as LF text.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto fail = [&](const Failure& f) {
            return TextDesignError{number, columnOf(line, f.offset), f.message};
        };
        if (first) {
            first = false;
            std::string_view trimmed = line;
            while (trimmed.ends_with(' ') || trimmed.ends_with('\t')) trimmed.remove_suffix(1);
            // Only trailing blanks and tabs are ignored; the rest must equal kTextDesignFirstLine
            // exactly.
            if (trimmed == kTextDesignFirstLine) continue;
            constexpr std::string_view kFormat = "velksd design ";
            // A first line naming another version gets its own error, pointing just after "velksd
            // design ".
            if (trimmed.starts_with(kFormat))
                return fail({kFormat.size(), "version " + std::string(trimmed.substr(kFormat.size())) +
                                                 " is not one this program reads (it reads 1)"});
            return fail({0, "not a text design: its first line must be \"" + std::string(kTextDesignFirstLine) + "\""});
        }
        LineReader in(line);
        in.skipBlanks();
        // Blank lines and lines starting with '#' are skipped, but they still count in the line
        // numbers.
        if (in.atEnd() || in.peek() == '#') continue;
        const size_t start = in.offset();
        const std::string_view word = in.word();
        if (word.empty()) return fail({start, "expected a kind or a header key"});
        // A word directly followed by '=' is a header key. Header keys are refused once any entity
        // has been read.
        if (in.take('=')) {
            if (!design.records.empty()) return fail({start, "header keys come before the first entity"});
            if (std::optional<Failure> f = readHeader(in, word, start, design, headerSeen)) return fail(*f);
            continue;
        }
        size_t kind = 0;
        while (kind < kKindWords.size() && kKindWords[kind] != word) ++kind;
        if (kind == kKindWords.size()) return fail({start, "unknown kind " + std::string(word)});
        if (!in.atSeparator()) return fail({in.offset(), "expected a blank after " + std::string(word)});
        if (std::optional<Failure> f = readEntity(in, kind, word, record)) return fail(*f);
        // Records are joined end to end. lines keeps the text line of each record at the same
        // index.
        design.records += record;
        design.lines.push_back(number);
    }
    // out is assigned only here, so a failed parse leaves the caller's records unchanged.
    out = std::move(design);
    return std::nullopt;
}

std::string textLine(std::string_view record) {
    const char kindByte = record[kKindField.offset];
    // A kind byte that is not a digit, '*' included, is written as none.
    const size_t kind = kindByte >= '0' && kindByte <= '9' ? size_t(kindByte - '0') : 0;
    std::string line(kKindWords[kind]);
    const size_t placed = placedCoordinates(kind);
    for (size_t k = 0; k < kKeys.size(); ++k) {
        const Key& key = kKeys[k];
        const std::string_view field = record.substr(key.at.offset, key.at.width);
        // A blank is added before each field and taken back when the field is left out.
        line += ' ';
        // Placed coordinates are always written by position, even when they hold -1.
        if (k < placed) {
            appendNumber(line, field);
            continue;
        }
        const bool coordinate = k < 4;
        if (key.kind == FieldKind::Number) {
            // A number field equal to its empty-record value is left out. Coordinates beyond the
            // placed ones are written as keys, e.g. y2=.
            if (field == (coordinate ? std::string_view("-1") : numberField(0, key.at.width))) {
                line.pop_back();
                continue;
            }
            line += key.name;
            line += '=';
            appendNumber(line, field);
        } else {
            // Trailing blanks are trimmed, and an all-blank text field is left out.
            const std::string_view value = field.substr(0, field.find_last_not_of(' ') + 1);
            if (field.find_last_not_of(' ') == std::string_view::npos) {
                line.pop_back();
                continue;
            }
            line += key.name;
            line += '=';
            appendQuoted(line, value);
        }
    }
    // kind="*" is written last, after all fields. A '0' byte needs no key because parsing starts
    // every none record with '0'.
    if (kindByte == '*') line += " kind=\"*\"";
    return line;
}

std::string textDesign(const DesignRecords& design) {
    std::string text(kTextDesignFirstLine);
    text += '\n';
    // Header keys are written only when non-empty, in the order function, table, eof-byte. The
    // parser accepts any order.
    if (!design.info.function.empty()) {
        text += std::string(kFunctionKey) + "=";
        appendQuoted(text, design.info.function);
        text += '\n';
    }
    if (!design.info.table.empty()) {
        text += std::string(kTableKey) + "=";
        appendQuoted(text, design.info.table);
        text += '\n';
    }
    if (design.endMark) text += std::string(kEofKey) + "=" + std::string(kYes) + "\n";
    for (size_t i = 0; i < design.count(); ++i) {
        text += textLine(design.record(i));
        text += '\n';
    }
    return text;
}

}  // namespace designio
