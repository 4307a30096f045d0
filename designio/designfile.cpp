/*
 * Reads and writes designs in two forms, chosen by the file name: a binary form of fixed-size
 * records of kRecordSize bytes, and the text form that parseTextDesign and textDesign handle.
 * encodeRecord and decodeRecord turn one Entity into one record and back. readRecords and
 * writeRecords move raw records without building entities, while readDesignFile decodes each
 * record, runs lparse on its text and stores the result in the kParsed field. Binary files may end
 * in one 0x1A byte, which readRecords keeps as endMark so that writeRecords can put it back;
 * binary writes open, write and then commit a ReplacingFile, and the caller gets the commit's
 * result.
 */
#include "designio/designfile.h"

#include <new>

#include "designio/design_text.h"
#include "designio/sayparse.h"
#include "platform/replacing_file.h"
#include "platform/strings.h"

namespace designio {

namespace {

// The binary writer flushes its buffer once it holds this many records, that is 128 * kRecordSize
// bytes.
constexpr size_t kRecordsPerWrite = 128;
// readDesignFile asks fread for this many records at a time, and takes any shorter read as the end
// of the file.
constexpr size_t kRecordsPerRead = 256;

using Layout = RecordField;
constexpr Layout kKind = kKindField, kY1 = kY1Field, kX1 = kX1Field, kY2 = kY2Field, kX2 = kX2Field;

// The fields are appended one after another, so the record layout holds only if each put writes
// exactly its field's width, in offset order.
void putNumber(std::string& record, long n, Layout at) { record += platform::str(double(n), int(at.width)); }
void putText(std::string& record, std::string_view text, Layout at) { record += platform::padr(text, long(at.width)); }

// The field as VAL reads it; whole numbers, the only ones a design holds,
// without the general reader.
long number(std::string_view record, Layout at) {
    // Fast path: leading blanks, an optional '-', then only digits up to the field's end; for
    // example "  -12" gives -12. A field of blanks alone gives 0, and anything else, such as "12 "
    // or "+5", goes to platform::val.
    const std::string_view field = record.substr(at.offset, at.width);
    size_t i = field.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = field[i] == '-';
    if (negative) ++i;
    long n = 0;
    size_t digits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits) n = n * 10 + (field[i] - '0');
    // Requiring a digit sends a lone "-" to val rather than returning 0 here.
    if (i == field.size() && digits > 0) return negative ? -n : n;
    return long(platform::val(field));
}
// A view into `record` with the padding left in; it lives only as long as the record's bytes.
std::string_view text(std::string_view record, Layout at) { return record.substr(at.offset, at.width); }

}  // namespace

// The fields are appended in the same order as their offsets, so changing the order here changes
// the file format.
std::string encodeRecord(const Entity& e) {
    std::string record;
    record.reserve(kRecordSize);
    putNumber(record, kindCode(e.nKind), kKind);
    putNumber(record, e.nY1, kY1);
    putNumber(record, e.nX1, kX1);
    putNumber(record, e.nY2, kY2);
    putNumber(record, e.nX2, kX2);
    putText(record, e.cColor(), kColorField);
    putText(record, e.cText(), kTextField);
    putText(record, e.cVar(), kVarField);
    putText(record, e.cType(), kTypeField);
    putText(record, e.cPicture(), kPictureField);
    putText(record, e.cWhen(), kWhenField);
    putText(record, e.cValid(), kValidField);
    putNumber(record, e.nSize, kSizeField);
    return record;
}

// The kind is cast from its stored code. The argument between text and var is passed empty because
// encodeRecord writes no field for it.
Entity decodeRecord(std::string_view record) {
    return Entity(EntityKind(number(record, kKind)), int(number(record, kY1)), int(number(record, kX1)),
                  int(number(record, kY2)), int(number(record, kX2)), text(record, kColorField),
                  text(record, kTextField), {}, text(record, kVarField), text(record, kTypeField),
                  text(record, kPictureField), text(record, kWhenField), text(record, kValidField),
                  number(record, kSizeField));
}

platform::FileResult writeDesign(platform::Files& files, std::string_view cFile, const EntityQueue& aQueue) {
    return writeDesign(files, cFile, aQueue, DesignInfo{});
}

platform::FileResult writeDesign(platform::Files& files, std::string_view cFile, const EntityQueue& aQueue,
                                 const DesignInfo& info) {
    // Text designs are first encoded into binary records, so writeRecords and textDesign produce
    // the same text as a read-then-write of the records would; `info` supplies the header keys.
    if (isTextDesignName(cFile)) {
        DesignRecords design;
        design.info = info;
        try {
            design.records.reserve(aQueue.size() * kRecordSize);
            for (const Entity& e : aQueue) design.records += encodeRecord(e);
        } catch (const std::bad_alloc&) {
            return platform::FileResult::failure(platform::FileError::TooLarge, "more than the memory can hold");
        }
        return writeRecords(files, cFile, design);
    }
    // Binary path: this writes no end mark, and the final write may be empty when the queue fills
    // whole blocks.
    platform::ReplacingFile out(files, platform::rtrim(cFile));
    if (platform::FileResult opened = out.open(); !opened) return opened;
    std::string block;
    block.reserve(kRecordSize * kRecordsPerWrite);
    for (const Entity& e : aQueue) {
        block += encodeRecord(e);
        if (block.size() >= kRecordSize * kRecordsPerWrite) {
            out.write(block);
            block.clear();
        }
    }
    out.write(block);
    return out.commit();
}

// True for a field of '*' only, including an empty field, and for blanks only. Otherwise it needs
// leading blanks, an optional sign, then at least one digit and nothing but digits: " -5" passes,
// while "-" and "5 " fail.
bool isNumberField(std::string_view field) {
    if (field.find_first_not_of('*') == std::string_view::npos) return true;
    size_t i = field.find_first_not_of(' ');
    if (i == std::string_view::npos) return true;
    if (field[i] == '-' || field[i] == '+') ++i;
    if (i == field.size()) return false;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
    }
    return true;
}

// The returned message is empty when the record is sound. `record` must hold at least kRecordSize
// bytes, and `number` counts from 1. Only the kind's first byte, the coordinates and the size are
// checked; the text fields are not.
std::string recordFault(std::string_view record, size_t number) {
    const std::string which = "record " + std::to_string(number);
    // Only the first byte of the kind field is tested, as a digit or '*'.
    const char kind = record[kKind.offset];
    if ((kind < '0' || kind > '9') && kind != '*') return "the kind of " + which + " is not a number";
    for (Layout at : {kY1, kX1, kY2, kX2}) {
        if (!isNumberField(text(record, at))) return "a coordinate of " + which + " is not a number";
    }
    if (!isNumberField(text(record, kSizeField))) return "the size of " + which + " is not a number";
    return {};
}

// Trailing blanks are dropped, then the tail is upper-cased and compared with
// kTextDesignExtension.
bool isTextDesignName(std::string_view cFile) {
    const std::string name = platform::rtrim(cFile);
    return name.size() >= kTextDesignExtension.size() &&
           platform::upper(name.substr(name.size() - kTextDesignExtension.size())) == kTextDesignExtension;
}

namespace {

platform::FileResult notADesign(std::string why) {
    return platform::FileResult::failure(platform::FileError::BadContent, std::move(why));
}

// The records of the text design `cFile`.
platform::Result<DesignRecords> readTextRecords(platform::Files& files, std::string_view cFile) {
    const platform::Result<std::string> text = files.readAll(platform::rtrim(cFile));
    if (!text) return text.failure();
    DesignRecords design;
    try {
        // The parse error's "LINE:COLUMN: error: message" text becomes the failure message.
        if (std::optional<TextDesignError> error = parseTextDesign(*text, design)) return notADesign(error->text());
    } catch (const std::bad_alloc&) {
        return platform::FileResult::failure(platform::FileError::TooLarge, "more than the memory can hold");
    }
    return design;
}

}  // namespace

platform::Result<DesignRecords> readRecords(platform::Files& files, std::string_view cFile) {
    if (isTextDesignName(cFile)) return readTextRecords(files, cFile);
    DesignRecords design;
    platform::Result<std::string> read = files.readAll(platform::rtrim(cFile));
    if (!read) return read.failure();
    design.records = std::move(*read);
    // A size of whole records, or whole records plus one 0x1A byte, is accepted. Any other
    // remainder is refused, as is a single trailing byte that is not 0x1A.
    const size_t rest = design.records.size() % kRecordSize;
    if (rest > 1 || (rest == 1 && design.records.back() != '\x1A'))
        return notADesign("its size is not a whole number of records");
    if (rest == 1) {
        design.endMark = true;
        design.records.pop_back();
    }
    // Every record is checked before any is returned, so a bad record refuses the whole file.
    for (size_t i = 0; i < design.count(); ++i) {
        if (std::string fault = recordFault(design.record(i), i + 1); !fault.empty()) return notADesign(fault);
    }
    return design;
}

platform::FileResult writeRecords(platform::Files& files, std::string_view cFile, const DesignRecords& design) {
    const std::string name = platform::rtrim(cFile);
    if (isTextDesignName(name)) {
        std::string text;
        try {
            text = textDesign(design);
        } catch (const std::bad_alloc&) {
            return platform::FileResult::failure(platform::FileError::TooLarge, "more than the memory can hold");
        }
        return platform::replaceFile(files, name, text);
    }
    platform::ReplacingFile out(files, name);
    if (platform::FileResult opened = out.open(); !opened) return opened;
    out.write(design.records);
    // Writing the end mark back makes readRecords followed by writeRecords give back the same
    // bytes.
    if (design.endMark) out.write("\x1A");
    return out.commit();
}

// Keeps only the queue; the header info and line numbers are dropped.
platform::Result<EntityQueue> readDesign(platform::Files& files, std::string_view cFile,
                                         const platform::ExprContext& context) {
    platform::Result<DesignFile> read = readDesignFile(files, cFile, context);
    if (!read) return read.failure();
    return std::move(read->aQueue);
}

platform::Result<DesignFile> readDesignFile(platform::Files& files, std::string_view cFile,
                                            const platform::ExprContext& context) {
    if (isTextDesignName(cFile)) {
        platform::Result<DesignRecords> read = readTextRecords(files, cFile);
        if (!read) return read.failure();
        DesignRecords& design = *read;
        DesignFile out;
        try {
            EntityQueue loaded;
            loaded.reserve(design.count());
            std::string parsed;
            for (size_t i = 0; i < design.count(); ++i) {
                Entity e = decodeRecord(design.record(i));
                // `parsed` is one buffer reused for every record.
                lparse(e.cText(), parsed, context);
                e.setField(Entity::kParsed, parsed);
                loaded.append(std::move(e));
            }
            out.aQueue = std::move(loaded);
        } catch (const std::bad_alloc&) {
            return platform::FileResult::failure(platform::FileError::TooLarge, "more than the memory can hold");
        }
        out.info = std::move(design.info);
        out.lines = std::move(design.lines);
        return out;
    }
    // Binary path: the file is opened for reading with sharing allowed, and the Closer closes the
    // handle on every return after this point.
    int handle = files.fopen(platform::rtrim(cFile), platform::kFoRead | platform::kFoDenyNone);
    if (handle < 0) return files.lastResult();
    struct Closer {
        platform::Files& files;
        int handle;
        ~Closer() { files.fclose(handle); }
    } closer{files, handle};

    // Whole records, and at most one end-of-file byte after them.
    const long size = files.fseek(handle, 0, platform::kFsEnd);
    // The size is found by seeking to the end, then the file is rewound; if either seek fails, the
    // files object's last result is returned.
    if (size < 0 || files.fseek(handle, 0, platform::kFsSet) != 0) return files.lastResult();
    // A remainder above one byte is refused at once; a one-byte remainder is checked against 0x1A
    // after the last read.
    if (size_t(size) % kRecordSize > 1) return notADesign("its size is not a whole number of records");

    DesignFile out;
    try {
        EntityQueue loaded;
        loaded.reserve(size_t(size) / kRecordSize);
        std::string chunk;
        std::string parsed;
        size_t number = 0;
        for (;;) {
            long got = files.fread(handle, chunk, long(kRecordSize * kRecordsPerRead));
            if (files.ferror() != 0) {
                platform::FileResult failed = files.lastResult();
                // If ferror is set while lastResult reports success, a ReadFault failure is
                // returned in its place.
                return failed ? platform::FileResult::failure(platform::FileError::ReadFault) : failed;
            }
            const size_t whole = size_t(got) / kRecordSize;
            for (size_t r = 0; r < whole; ++r) {
                const std::string_view record = std::string_view(chunk).substr(r * kRecordSize, kRecordSize);
                // `number` keeps counting across chunks, so messages name the record's place in
                // the whole file.
                if (std::string fault = recordFault(record, ++number); !fault.empty()) return notADesign(fault);
                Entity e = decodeRecord(record);
                lparse(e.cText(), parsed, context);
                e.setField(Entity::kParsed, parsed);
                loaded.append(std::move(e));
            }
            // A short read ends the file; what is left must be the end mark.
            if (size_t(got) < kRecordSize * kRecordsPerRead) {
                const std::string_view rest = std::string_view(chunk).substr(whole * kRecordSize);
                // The bytes left after the last whole record must be nothing or exactly one 0x1A
                // byte.
                if (!rest.empty() && rest != "\x1A") return notADesign("its size is not a whole number of records");
                break;
            }
        }
        out.aQueue = std::move(loaded);
    } catch (const std::bad_alloc&) {
        return platform::FileResult::failure(platform::FileError::TooLarge, "more than the memory can hold");
    }
    return out;
}

}  // namespace designio
