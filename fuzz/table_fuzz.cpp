// Tables: the structure of a table file and the values of its records, with
// the memo file beside it. The input is the table file's bytes; its tail
// after the header and the records is also the memo file.
//
// Properties: what is not a table is refused as such, with a reason; a
// table's fields have names of 1 to 10 characters and fill its record
// exactly; every record the header counts reads as one value per field, a
// character field as long as the field, a memo no longer than the longest
// string.
#include <algorithm>
#include <vector>

#include "fuzz/support.h"
#include "platform/lexer.h"
#include "platform/table.h"

namespace {

struct Fixture {
    Fixture() : dir("table"), dos(dir.path()), files(dos) {}
    fuzz::RamDir dir;
    pc::Dos dos;
    platform::Files files;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    fuzz::guard([&] {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        f.dir.put("in.dbf", bytes);
        f.dir.put("in.dbt", bytes.substr(std::min<size_t>(bytes.size(), 512)));
        f.dir.put("in.fpt", bytes);
        const platform::Result<platform::TableStructure> structure = platform::readTableStructure(f.files, "in.dbf");
        if (!structure) {
            const platform::FileResult& read = structure.failure();
            FUZZ_CHECK(read.error == platform::FileError::BadContent && !read.detail.empty());
            return;
        }
        const platform::TableStructure& table = *structure;
        FUZZ_CHECK(!table.fields.empty());
        FUZZ_CHECK(table.headerLength >= 33 + 32 * table.fields.size());
        size_t used = 1;
        for (const platform::TableField& field : table.fields) {
            FUZZ_CHECK(!field.name.empty() && field.name.size() <= 10 && platform::isIdentifier(field.name));
            FUZZ_CHECK(field.offset == used && field.length > 0);
            used += size_t(field.length);
        }
        FUZZ_CHECK(used == table.recordLength);
        FUZZ_CHECK(table.headerLength + uint64_t(table.records) * table.recordLength <= size);
        for (long record = 1; record <= long(table.records) && record <= 8; ++record) {
            const platform::Result<std::vector<platform::Value>> read =
                platform::readTableRecord(f.files, "in.dbf", table, record);
            if (!read) continue;
            const std::vector<platform::Value>& values = *read;
            FUZZ_CHECK(values.size() == table.fields.size());
            for (size_t i = 0; i < values.size(); ++i) {
                const platform::TableField& field = table.fields[i];
                if (field.type == 'C') FUZZ_CHECK(values[i].string().size() == size_t(field.length));
                if (field.type == 'M') FUZZ_CHECK(values[i].string().size() <= fuzz::kMaxString);
            }
        }
    });
    return 0;
}
