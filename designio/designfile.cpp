#include "designio/designfile.h"

#include "designio/sayparse.h"
#include "platform/replacing_file.h"
#include "platform/strings.h"

namespace designio {

namespace {

constexpr size_t kRecordsPerWrite = 128;
constexpr size_t kRecordsPerRead = 256;

// Field offsets and widths within a record.
struct Layout {
    size_t offset;
    size_t width;
};
constexpr Layout kKind{0, 1}, kY1{1, 2}, kX1{3, 2}, kY2{5, 2}, kX2{7, 2};
constexpr Layout kColorField{9, kColorWidth}, kTextField{73, kTextWidth}, kVarField{193, kVarWidth},
    kTypeField{213, kTypeWidth}, kPictureField{214, kPictureWidth}, kWhenField{234, kWhenWidth},
    kValidField{354, kValidWidth}, kSizeField{474, 5};
static_assert(kSizeField.offset + kSizeField.width == kRecordSize);

void putNumber(std::string& record, long n, Layout at) { record += platform::str(double(n), int(at.width)); }
void putText(std::string& record, std::string_view text, Layout at) { record += platform::padr(text, long(at.width)); }

// The field as VAL reads it; whole numbers, the only ones a design holds,
// without the general reader.
long number(std::string_view record, Layout at) {
    const std::string_view field = record.substr(at.offset, at.width);
    size_t i = field.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = field[i] == '-';
    if (negative) ++i;
    long n = 0;
    size_t digits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits) n = n * 10 + (field[i] - '0');
    if (i == field.size() && digits > 0) return negative ? -n : n;
    return long(platform::val(field));
}
std::string_view text(std::string_view record, Layout at) { return record.substr(at.offset, at.width); }

}  // namespace

std::string encodeRecord(const Entity& e) {
    std::string record;
    record.reserve(kRecordSize);
    putNumber(record, e.nKind, kKind);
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

Entity decodeRecord(std::string_view record) {
    return Entity(int(number(record, kKind)), int(number(record, kY1)), int(number(record, kX1)),
                  int(number(record, kY2)), int(number(record, kX2)), text(record, kColorField),
                  text(record, kTextField), {}, text(record, kVarField), text(record, kTypeField),
                  text(record, kPictureField), text(record, kWhenField), text(record, kValidField),
                  number(record, kSizeField));
}

platform::FileResult writeDesign(platform::Files& files, std::string_view cFile, const EntityQueue& aQueue) {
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

platform::FileResult readDesign(platform::Files& files, std::string_view cFile, EntityQueue& aQueue,
                                const platform::ExprContext& context, SayTexts sayTexts) {
    int handle = files.fopen(platform::rtrim(cFile), platform::kFoRead | platform::kFoDenyNone);
    if (handle < 0) return platform::FileResult::fromDos(files.ferror());

    EntityQueue loaded;
    std::string chunk;
    std::string parsed;
    for (;;) {
        long got = files.fread(handle, chunk, long(kRecordSize * kRecordsPerRead));
        if (got < 0) {
            platform::FileResult failed = platform::FileResult::fromDos(files.ferror());
            files.fclose(handle);
            return failed ? platform::FileResult::failure(platform::FileError::ReadFault) : failed;
        }
        size_t whole = size_t(got) / kRecordSize;
        for (size_t r = 0; r < whole; ++r) {
            Entity e = decodeRecord(std::string_view(chunk).substr(r * kRecordSize, kRecordSize));
            if (sayTexts == SayTexts::Evaluate) {
                lparse(e.cText(), parsed, context);
                e.setField(Entity::kParsed, parsed);
            }
            loaded.append(std::move(e));
        }
        // A short read ends the file; a trailing partial record is dropped.
        if (size_t(got) < kRecordSize * kRecordsPerRead) break;
    }
    files.fclose(handle);
    aQueue = std::move(loaded);
    return {};
}

}  // namespace designio
