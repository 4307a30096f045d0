// Text designs, both ways. An input that starts as a text design does is
// read as one; any other is taken as binary records, each number field made
// one a binary design may hold (odd forms such as "+5", "05", "**" and a kind
// "*" included), with one end-of-file byte when a single byte is left over.
//
// Properties: records -> text -> records gives the same bytes, the same end
// mark, and the same text again; a text design read is written canonically,
// and that text reads back as the same records and header and writes as
// itself; every record read from text is one the binary reader takes; a
// refused text says where, with a line and column from 1.
#include "designio/design_text.h"
#include "designio/designfile.h"
#include "fuzz/support.h"

namespace {

// A number field's bytes made a form the binary reader takes.
void makeNumber(std::string& record, designio::RecordField at) {
    static constexpr std::string_view kChars = " 0123456789+-*";
    for (size_t i = at.offset; i < at.offset + at.width; ++i)
        record[i] = kChars[static_cast<unsigned char>(record[i]) % kChars.size()];
    if (!designio::isNumberField(std::string_view(record).substr(at.offset, at.width)))
        record.replace(at.offset, at.width, std::string(at.width - 1, ' ') + "7");
}

void sameDesign(const designio::DesignRecords& a, const designio::DesignRecords& b) {
    FUZZ_CHECK(a.records == b.records);
    FUZZ_CHECK(a.endMark == b.endMark);
    FUZZ_CHECK(a.info == b.info);
}

// records -> text -> records -> text.
void roundTrip(const designio::DesignRecords& design) {
    const std::string text = designio::textDesign(design);
    designio::DesignRecords back;
    const auto error = designio::parseTextDesign(text, back);
    if (error) std::fprintf(stderr, "%s\n", error->text().c_str());
    FUZZ_CHECK(!error);
    sameDesign(design, back);
    FUZZ_CHECK(back.lines.size() == back.count());
    FUZZ_CHECK(designio::textDesign(back) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        if (bytes.starts_with("velksd design") || bytes.starts_with("\xEF\xBB\xBFvelksd design")) {
            designio::DesignRecords design;
            design.records = "untouched";
            if (const auto error = designio::parseTextDesign(bytes, design)) {
                FUZZ_CHECK(error->line >= 1 && error->column >= 1 && !error->message.empty());
                FUZZ_CHECK(design.records == "untouched");
                return;
            }
            FUZZ_CHECK(design.records.size() % designio::kRecordSize == 0);
            FUZZ_CHECK(design.lines.size() == design.count());
            for (size_t i = 0; i < design.count(); ++i)
                FUZZ_CHECK(designio::recordFault(design.record(i), i + 1).empty());
            roundTrip(design);
            return;
        }
        designio::DesignRecords design;
        design.records = std::string(bytes.substr(0, bytes.size() - bytes.size() % designio::kRecordSize));
        design.endMark = bytes.size() % designio::kRecordSize == 1;
        for (size_t i = 0; i < design.count(); ++i) {
            std::string record(design.record(i));
            static constexpr std::string_view kKinds = "0123456789*";
            record[0] = kKinds[static_cast<unsigned char>(record[0]) % kKinds.size()];
            for (designio::RecordField at :
                 {designio::kY1Field, designio::kX1Field, designio::kY2Field, designio::kX2Field, designio::kSizeField})
                makeNumber(record, at);
            FUZZ_CHECK(designio::recordFault(record, i + 1).empty());
            design.records.replace(i * designio::kRecordSize, designio::kRecordSize, record);
        }
        roundTrip(design);
    });
    return 0;
}
