/*
 * Reads dBase III and FoxPro table files and never writes them. parseTableHeader checks the
 * 32-byte prefix, then walks the 32-byte field descriptors (each checked by field) up to the 0x0D
 * terminator, giving each field its offset in the record; readTableStructure feeds it the file's
 * first bytes and the file's size. readTableRecord seeks to one record using that structure's
 * header and record lengths and decodes each field by its type. Memo fields go through memoBlock
 * into the .DBT or .FPT file that memoFileName names. Failures come back as a FileResult, mostly
 * BadContent with the reason as text, and each handle opened here is closed before returning.
 */
#include "platform/table.h"

#include <algorithm>
#include <charconv>

#include "platform/lexer.h"
#include "platform/strings.h"

namespace platform {

namespace {

constexpr size_t kPrefix = 32;      // the header before the field descriptors
constexpr size_t kDescriptor = 32;  // one field descriptor
constexpr char kTerminator = 0x0D;
constexpr size_t kMaxMemo = 65535;  // the longest memo a field holds
// A .DBT memo starts at its block number times this size.
constexpr size_t kDbtBlock = 512;

// Reads `bytes` bytes from `at` as a little-endian number, highest byte first into the shift:
// bytes 0x61 0x00 with a count of 2 give 97.
uint32_t little(std::string_view b, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = bytes; i-- > 0;) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Reads four bytes from `at` as a big-endian number, the order of an .FPT block entry's length.
uint32_t big(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

FileResult bad(std::string why) { return FileResult::failure(FileError::BadContent, std::move(why)); }

// Two upper-case hex digits after 0x: 13 gives "0x0D".
std::string hexByte(uint8_t b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[b >> 4] + kHex[b & 15];
}

// A descriptor's name as it can be shown: printable bytes, others as escapes.
std::string shownName(std::string_view raw) {
    std::string out;
    for (char c : raw) {
        // Other bytes become \x plus hexByte's digits without its 0x, so byte 1 shows as \x01.
        if (uint8_t(c) >= 32 && uint8_t(c) < 127)
            out += c;
        else
            out += "\\x" + hexByte(uint8_t(c)).substr(2);
    }
    return out;
}

// Checks one 32-byte descriptor, numbered from 1. The name in bytes 0..10 must end with a NUL
// inside them, so it has at most 10 characters, and must be an identifier. The type is byte 11,
// the length byte 16 and the decimals byte 17. Errors name the field by number until its name is
// known, then by name.
Result<TableField> field(std::string_view d, size_t number) {
    TableField f;
    const std::string_view raw = d.substr(0, 11);
    const size_t nul = raw.find('\0');
    const std::string_view name = raw.substr(0, nul);
    const std::string which = "field " + std::to_string(number);
    if (name.empty()) return bad(which + " has no name");
    if (nul == std::string_view::npos || !isIdentifier(name))
        return bad(which + " has no field name (\"" + shownName(name) + "\")");
    f.name = upper(name);
    f.type = char(d[11]);
    f.length = uint8_t(d[16]);
    f.decimals = uint8_t(d[17]);
    const std::string at = "field " + f.name + ": ";
    // The type must be printable before it is upper-cased, so a stored 'c' reads as C.
    if (uint8_t(f.type) < 32 || uint8_t(f.type) >= 127) return bad(at + "type byte " + hexByte(uint8_t(f.type)));
    f.type = char(std::toupper(uint8_t(f.type)));
    switch (f.type) {
    case 'C':
        // Clipper's long character fields: the decimals byte is the length's high byte.
        f.length += long(f.decimals) * 256;
        // The length byte 16 with decimals byte 1 gives 16 + 256 = 272 columns and no decimals.
        f.decimals = 0;
        break;
    case 'N':
    case 'F':
        if (f.length < 1 || f.length > 20) return bad(at + "N of length " + std::to_string(f.length));
        // The decimals need the point and at least one column before it: N 5,3 passes (5 - 2 = 3),
        // and N 5,4 fails.
        if (f.decimals > 0 && f.decimals > f.length - 2)
            return bad(at + "N " + std::to_string(f.length) + "," + std::to_string(f.decimals) +
                       " has no room for its decimals");
        break;
    case 'D':
        if (f.length != 8) return bad(at + "D of length " + std::to_string(f.length) + ", not 8");
        break;
    case 'L':
        if (f.length != 1) return bad(at + "L of length " + std::to_string(f.length) + ", not 1");
        break;
    case 'M':
        // A block number: ten digits (dBase, FoxPro 2) or four bytes (Visual FoxPro).
        if (f.length != 4 && f.length != 10) return bad(at + "M of length " + std::to_string(f.length));
        break;
    // Any other type keeps its stored length; only the zero test below applies to it.
    default: break;
    }
    // Catches a C field whose length and high byte are both 0, and zero lengths of the unchecked
    // types.
    if (f.length < 1) return bad(at + "length 0");
    return f;
}

// A memo's text from the .DBT beside the table: block `block`, up to 0x1A.
Result<std::string> dbtMemo(Files& files, const std::string& memo, uint32_t block) {
    // The memo file is opened for each memo read and closed on every path after a successful open.
    const int handle = files.fopen(memo, kFoRead | kFoDenyNone);
    if (handle < 0) return FileResult::failure(files.lastResult().error, "memo file " + memo);
    FileResult result;
    std::string text;
    // Block 3 starts at byte 3 × 512 = 1536.
    if (files.fseek(handle, long(block) * long(kDbtBlock)) < 0) {
        result = bad(memo + ": block " + std::to_string(block) + " cannot be reached");
    } else {
        std::string chunk;
        for (;;) {
            files.fread(handle, chunk, long(kDbtBlock));
            if (files.ferror() != 0) {
                result = FileResult::failure(FileError::ReadFault, memo);
                break;
            }
            // Chunks are read until the 0x1A end mark, a short chunk at the end of the file, or
            // the cap. When there is no mark, npos is larger than the chunk, so std::min keeps the
            // whole chunk.
            const size_t end = chunk.find('\x1A');
            text.append(chunk, 0, std::min(end, chunk.size()));
            if (end != std::string::npos || chunk.size() < kDbtBlock || text.size() >= kMaxMemo) break;
        }
        // The last chunk can carry the text past the cap, so the text is cut back to 65535 bytes.
        if (text.size() > kMaxMemo) text.resize(kMaxMemo);
    }
    files.fclose(handle);
    if (!result) return result;
    return text;
}

// A memo's text from the .FPT beside a FoxPro table.
Result<std::string> fptMemo(Files& files, const std::string& memo, uint32_t block) {
    const int handle = files.fopen(memo, kFoRead | kFoDenyNone);
    if (handle < 0) return FileResult::failure(files.lastResult().error, "memo file " + memo);
    FileResult result;
    std::string text;
    std::string head;
    files.fread(handle, head, 8);
    // The block size is the big-endian 16-bit value in header bytes 6 and 7. A header shorter than
    // 8 bytes counts as size 0 and is refused.
    const uint32_t size = head.size() == 8 ? (uint32_t(uint8_t(head[6])) << 8) | uint8_t(head[7]) : 0;
    std::string entry;
    if (size == 0) {
        result = bad(memo + ": no block size");
    } else if (files.fseek(handle, long(block) * long(size)) < 0 || files.fread(handle, entry, 8) != 8) {
        result = bad(memo + ": block " + std::to_string(block) + " cannot be reached");
    } else {
        // The length in entry bytes 4..7 is capped before reading, so a longer memo returns its
        // first 65535 bytes instead of failing; entry bytes 0..3 are not looked at.
        const uint32_t length = std::min<uint32_t>(big(entry, 4), kMaxMemo);
        files.fread(handle, text, long(length));
        if (text.size() != length) result = bad(memo + ": block " + std::to_string(block) + " is cut short");
    }
    files.fclose(handle);
    if (!result) return result;
    return text;
}

// The number a memo field points at; 0 when it holds none.
uint32_t memoBlock(std::string_view raw) {
    // A 4-byte field holds a binary little-endian block number; a wider one holds decimal text
    // padded with blanks.
    if (raw.size() == 4) return little(raw, 0, 4);
    const std::string digits = alltrim(raw);
    uint32_t block = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), block);
    // Only trimmed text made wholly of digits gives a block. Blanks, empty text or any stray
    // character give 0, which means no memo.
    return ec == std::errc() && end == digits.data() + digits.size() ? block : 0;
}

}  // namespace

// A linear search in field order that compares names through sameName; the first match wins.
const TableField* TableStructure::field(std::string_view name) const {
    for (const TableField& f : fields)
        if (sameName(f.name, name)) return &f;
    return nullptr;
}

// The record count, header length and record length are little-endian, at bytes 4, 8 and 10 of the
// prefix.
Result<TableStructure> parseTableHeader(std::string_view bytes, size_t fileSize) {
    TableStructure table;
    if (bytes.empty()) return bad("empty file");
    const uint8_t version = uint8_t(bytes[0]);
    if (version != 0x03 && version != 0x83 && version != 0x30 && version != 0xF5)
        return bad("version byte " + hexByte(version) + " is not one of dBase III or FoxPro");
    if (bytes.size() < kPrefix) return bad("truncated header");
    table.version = version;
    table.records = little(bytes, 4, 4);
    table.headerLength = little(bytes, 8, 2);
    table.recordLength = little(bytes, 10, 2);
    const uint8_t month = uint8_t(bytes[2]), day = uint8_t(bytes[3]);
    // Bytes 2 and 3 are the month and day of the last change; a month or day of 0 still passes.
    if (month > 12 || day > 31) return bad("no date of last change");

    size_t at = kPrefix;
    // The running sum starts after the one-byte deletion flag, so the first field's offset is 1.
    size_t used = 1;  // the deletion flag
    while (true) {
        if (at >= bytes.size()) return bad("truncated header");
        if (bytes[at] == kTerminator) break;
        // The header's last byte must be the terminator. The next test demands room for a whole
        // descriptor plus the terminator inside headerLength.
        if (at + 1 == table.headerLength) return bad("no 0x0D after the field descriptors");
        if (at + kDescriptor + 1 > table.headerLength)
            return bad("header length " + std::to_string(table.headerLength) + " is shorter than its fields need");
        if (at + kDescriptor > bytes.size()) return bad("truncated header");
        Result<TableField> read = field(bytes.substr(at, kDescriptor), table.fields.size() + 1);
        if (!read) return read.failure();
        TableField& f = *read;
        // A name already read, as sameName matches it, is refused.
        if (table.field(f.name)) return bad("field " + f.name + " twice");
        // Offsets are running sums: C 10 then N 5,2 give offsets 1 and 11 and a record length of
        // 16.
        f.offset = used;
        used += size_t(f.length);
        table.fields.push_back(std::move(f));
        at += kDescriptor;
    }
    if (table.fields.empty()) return bad("no fields");
    // The terminator must lie inside headerLength; any bytes after it up to headerLength are not
    // read.
    if (at + 1 > table.headerLength)
        return bad("header length " + std::to_string(table.headerLength) + " is shorter than its fields need");
    if (used != table.recordLength)
        return bad("record length " + std::to_string(table.recordLength) + " disagrees with its fields (" +
                   std::to_string(used) + ")");
    if (fileSize > 0) {
        // The sum is taken in 64 bits so a large record count cannot overflow. recordLength equals
        // `used`, which is at least 2 here, so the division below never divides by zero. The count
        // reported is the whole records after the header, or 0 when the file is no longer than its
        // header.
        const uint64_t need = uint64_t(table.headerLength) + uint64_t(table.records) * table.recordLength;
        if (need > fileSize)
            return bad("the header counts " + std::to_string(table.records) + " records; the file holds " +
                       std::to_string(
                           fileSize > table.headerLength ? (fileSize - table.headerLength) / table.recordLength : 0));
    }
    return table;
}

Result<TableStructure> readTableStructure(Files& files, std::string_view name) {
    const int handle = files.fopen(name, kFoRead | kFoDenyNone);
    if (handle < 0) return files.lastResult();
    std::string head;
    // A shorter file yields fewer bytes, and parseTableHeader reports them as truncated where it
    // needs more.
    files.fread(handle, head, long(kMaxTableHeader));
    FileResult result = files.ferror() != 0 ? files.lastResult() : FileResult{};
    // The end position serves as the file's size; when it is not positive, the length of the bytes
    // read is used instead.
    const long size = files.fseek(handle, 0, kFsEnd);
    files.fclose(handle);
    if (!result) return result;
    return parseTableHeader(head, size > 0 ? size_t(size) : head.size());
}

Result<std::vector<Value>> readTableRecord(Files& files, std::string_view name, const TableStructure& table,
                                           long record) {
    std::vector<Value> values;
    // Records count from 1, and a number out of range is refused before any file is opened.
    if (record < 1 || record > long(table.records))
        return FileResult::failure(FileError::BadContent, "no record " + std::to_string(record) + " (the table holds " +
                                                              std::to_string(table.records) + ")");
    const int handle = files.fopen(name, kFoRead | kFoDenyNone);
    if (handle < 0) return files.lastResult();
    std::string bytes;
    // With header length 97 and record length 16, record 3 starts at 97 + 2 × 16 = 129.
    const long at = long(table.headerLength) + (record - 1) * long(table.recordLength);
    // A failed seek leaves `bytes` empty, which the size test reports as cut short.
    if (files.fseek(handle, at) >= 0) files.fread(handle, bytes, long(table.recordLength));
    files.fclose(handle);
    if (bytes.size() != table.recordLength) return bad("record " + std::to_string(record) + " is cut short");

    const std::string memo = memoFileName(name, table.foxPro());
    for (const TableField& f : table.fields) {
        // Offsets start at 1, so the deletion flag at byte 0 is never part of a value.
        const std::string_view raw = std::string_view(bytes).substr(f.offset, size_t(f.length));
        switch (f.type) {
        case 'C': values.emplace_back(std::string(raw)); break;
        case 'N':
        case 'F': {
            Value v = blankFieldValue(f);
            const std::string text = alltrim(raw);
            // A blank N field keeps the blank value; otherwise only the value changes, and the
            // width and decimals still come from the structure.
            if (!text.empty()) {
                Number n = v.numeric();
                n.value = val(text);
                v = Value(n);
            }
            values.push_back(v);
            break;
        }
        case 'D': {
            const std::string text(raw);
            int y = 0, m = 0, d = 0;
            auto number = [&](size_t from, size_t count, int& out) {
                auto [end, ec] = std::from_chars(text.data() + from, text.data() + from + count, out);
                return ec == std::errc() && end == text.data() + from + count;
            };
            // A D field holds YYYYMMDD. Any non-digit, as in an all-blank date, gives the empty
            // Date, and so does an impossible month or day through dateFromYmd.
            const bool ok = number(0, 4, y) && number(4, 2, m) && number(6, 2, d);
            values.emplace_back(ok ? dateFromYmd(y, m, d) : Date{});
            break;
        }
        // Only T, t, Y or y read as true; a blank or '?' reads as false.
        case 'L': values.emplace_back(raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y'); break;
        case 'M': {
            std::string text;
            if (const uint32_t block = memoBlock(raw); block != 0) {
                // The memo format follows the version byte. A failed memo read fails the whole
                // record, and block 0 leaves the text empty.
                Result<std::string> read = table.foxPro() ? fptMemo(files, memo, block) : dbtMemo(files, memo, block);
                if (!read) return read.failure();
                text = std::move(*read);
            }
            values.emplace_back(std::move(text));
            break;
        }
        default: values.emplace_back(std::string(raw)); break;
        }
    }
    return values;
}

Value blankFieldValue(const TableField& field) {
    switch (field.type) {
    case 'C': return Value(space(field.length));
    case 'N':
    case 'F': {
        Number n;
        n.decimals = field.decimals;
        // The width is the columns before the point: N 8,2 gives 8 - 3 = 5. The width is kept at
        // least 1.
        n.width = int(field.length) - (field.decimals > 0 ? field.decimals + 1 : 0);
        if (n.width < 1) n.width = 1;
        return Value(n);
    }
    case 'D': return Value(Date{});
    case 'L': return Value(false);
    case 'M': return Value(std::string());
    default: return Value(space(field.length));
    }
}

std::string memoFileName(std::string_view name, bool foxPro) {
    // The file part starts after the last \, / or :, so dots in directory names are ignored. The
    // stem keeps the path and ends at the first dot of the file part, so x.bak.dbf gives x.dbt.
    size_t base = name.find_last_of("\\/:");
    base = base == std::string_view::npos ? 0 : base + 1;
    const size_t dot = name.find('.', base);
    const std::string stem(name.substr(0, dot));
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // Lower case only when the extension is not empty and has no upper-case letter: data.dbf gives
    // data.dbt, while Data.Dbf or data with no extension get DBT.
    const bool lowerCase = !extension.empty() && std::all_of(extension.begin(), extension.end(),
                                                             [](char c) { return !(c >= 'A' && c <= 'Z'); });
    const std::string memo = foxPro ? "FPT" : "DBT";
    return stem + "." + (lowerCase ? lower(memo) : memo);
}

}  // namespace platform
