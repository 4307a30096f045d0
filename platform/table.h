// Tables: the structure of a dBase III table as Clipper writes it (version
// byte 0x03, 0x83 with a .DBT memo file) and of the FoxPro tables a Harbour
// program may meet (0x30, 0xF5), and the values of one record. Nothing here
// writes a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_result.h"
#include "platform/files.h"
#include "platform/value.h"

namespace platform {

struct TableField {
    std::string name;   // upper case, at most 10 characters
    char type = 'C';    // C N D L M, or a type the screens do not offer (F, B, I, ...)
    long length = 0;    // C: Clipper's long fields take the decimals byte as the high byte
    int decimals = 0;   // N (and F): digits after the point
    size_t offset = 0;  // in the record, after the deletion flag

    // The field types a screen can edit.
    bool offered() const { return type == 'C' || type == 'N' || type == 'D' || type == 'L' || type == 'M'; }
};

struct TableStructure {
    uint8_t version = 0;
    uint32_t records = 0;
    size_t headerLength = 0;
    size_t recordLength = 0;
    std::vector<TableField> fields;

    bool foxPro() const { return version == 0x30 || version == 0xF5; }
    // The field named `name` (any case); null when there is none.
    const TableField* field(std::string_view name) const;
};

// Longest header the format can state (a 16-bit length).
inline constexpr size_t kMaxTableHeader = 65535;

// The structure from the bytes a table file starts with (at least its header).
// `fileSize` is the whole file's size, to test the record count against; 0
// skips that test. A file that is no such table is BadContent, with the
// reason in the detail.
Result<TableStructure> parseTableHeader(std::string_view bytes, size_t fileSize = 0);

// Reads the structure of the table file `name`.
Result<TableStructure> readTableStructure(Files& files, std::string_view name);

// The value of each field of record `record` (from 1) of the table file
// `name`, in field order: C a string of its length, N a number with its
// decimals and width, D a date, L a logical, M the memo's text from the
// memo file beside the table (.DBT, or .FPT for FoxPro); a type the screens
// do not offer reads as its bytes.
Result<std::vector<Value>> readTableRecord(Files& files, std::string_view name, const TableStructure& table,
                                           long record);

// The blank value of a field's type: what a GET of it starts with when no
// record is read.
Value blankFieldValue(const TableField& field);

// The name of the memo file of the table `name`: its extension replaced by
// ".DBT" (".FPT" for FoxPro), in the case of the name's own letters.
std::string memoFileName(std::string_view name, bool foxPro);

}  // namespace platform
