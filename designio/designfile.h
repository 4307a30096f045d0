// The design file: one 479-byte record per entity, in queue order, with no
// header, separators or end mark. Numbers are right-aligned decimal text,
// texts blank-filled (and cut) to their widths. A name ending in ".vsd"
// (any case) is a text design instead (designio/design_text.h); every reader
// and writer here takes either format by the name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "platform/expr.h"
#include "platform/file_result.h"
#include "platform/files.h"

namespace designio {

inline constexpr size_t kRecordSize = 479;

// A field's place in a record.
struct RecordField {
    size_t offset;
    size_t width;
};
inline constexpr RecordField kKindField{0, 1}, kY1Field{1, 2}, kX1Field{3, 2}, kY2Field{5, 2}, kX2Field{7, 2};
inline constexpr RecordField kColorField{9, kColorWidth}, kTextField{73, kTextWidth}, kVarField{193, kVarWidth},
    kTypeField{213, kTypeWidth}, kPictureField{214, kPictureWidth}, kWhenField{234, kWhenWidth},
    kValidField{354, kValidWidth}, kSizeField{474, 5};
static_assert(kSizeField.offset + kSizeField.width == kRecordSize);

// What belongs to a design as a whole and has no place in a record; only a
// text design holds it.
struct DesignInfo {
    std::string function;  // the generated function's name; "" for none
    std::string table;     // the table the design works on; "" for none
    bool empty() const { return function.empty() && table.empty(); }
    bool operator==(const DesignInfo&) const = default;
};

// A design file as records, for conversions that must not change a byte.
struct DesignRecords {
    std::string records;  // whole records back to back
    DesignInfo info;
    bool endMark = false;       // a binary design's end-of-file byte 26 after its records
    std::vector<size_t> lines;  // a text design's line of each record; empty for a binary one
    size_t count() const { return records.size() / kRecordSize; }
    std::string_view record(size_t i) const { return std::string_view(records).substr(i * kRecordSize, kRecordSize); }
};

// The extension of a text design, as the designer offers it.
inline constexpr std::string_view kTextDesignExtension = ".VSD";
// True when `cFile` (trailing blanks aside) names a text design.
bool isTextDesignName(std::string_view cFile);

// True when a number field's bytes are as a writer of designs leaves them:
// blanks, then an optional sign and digits; all blanks; or all asterisks.
bool isNumberField(std::string_view field);

// Why a record is not one of a design's (the kind is no digit or '*', a
// coordinate or the size is not a number), or "" when it is one. `number`
// names the record in the reason.
std::string recordFault(std::string_view record, size_t number);

// The record of an entity (cParsed is not stored).
std::string encodeRecord(const Entity& e);
// The entity of a record of kRecordSize bytes; texts come back blank-filled
// to their widths, cParsed empty. A kind byte that is not a digit gives 0.
Entity decodeRecord(std::string_view record);

// Saves the queue as `cFile` (trailing blanks are not part of the name).
// The file is replaced only once every record is written; on failure the old
// file stays as it was and the result says why.
platform::FileResult writeDesign(platform::Files& files, std::string_view cFile, const EntityQueue& aQueue);
// The same with what belongs to the design as a whole, which only a text
// design keeps.
platform::FileResult writeDesign(platform::Files& files, std::string_view cFile, const EntityQueue& aQueue,
                                 const DesignInfo& info);

// A design file as read: the queue, what belongs to the design as a whole,
// and for a text design the line of each entity (empty for a binary one).
struct DesignFile {
    EntityQueue aQueue;
    DesignInfo info;
    std::vector<size_t> lines;
};

// Reads the design `cFile`, each record with its cParsed computed by LPARSE.
// A file that is not a design is refused with FileError::BadContent and the
// reason in the detail: its size is not whole records (one end-of-file byte
// 26 after them is allowed), or a record's kind, coordinates or size are not
// numbers. Memory grows with what is read; a design too large to hold gives
// FileError::TooLarge.
//
// A text design is refused in the same way when no record can hold what it
// says; the detail is then "LINE:COLUMN: error: what is wrong".
platform::Result<DesignFile> readDesignFile(platform::Files& files, std::string_view cFile,
                                            const platform::ExprContext& context = {});
// The same, the queue alone.
platform::Result<EntityQueue> readDesign(platform::Files& files, std::string_view cFile,
                                         const platform::ExprContext& context = {});

// The records of the design `cFile`, either format, refused as readDesign
// refuses.
platform::Result<DesignRecords> readRecords(platform::Files& files, std::string_view cFile);
// Writes `design` as `cFile` in the format its name says; a binary design
// keeps the end-of-file byte, a text design the info.
platform::FileResult writeRecords(platform::Files& files, std::string_view cFile, const DesignRecords& design);

}  // namespace designio
