// Tables made by a real dBase writer (tools/make_tables.py, examples/tables/)
// and damaged copies of them.
#include "platform/table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "support/param_name.h"
#include "support/scratch_dir.h"

namespace {

using platform::FileError;
using platform::TableField;
using platform::TableStructure;
using platform::Value;

std::string sample(const std::string& name) {
    const char* source = std::getenv("VELK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/examples/tables/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TableTest : public test_support::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        dos_ = std::make_unique<pc::Dos>(dir_);
        files_ = std::make_unique<platform::Files>(*dos_);
    }
    std::unique_ptr<pc::Dos> dos_;
    std::unique_ptr<platform::Files> files_;

    void copy(const std::string& name) { put(name, sample(name)); }
};

std::string describe(const TableStructure& t) {
    std::string out;
    for (const TableField& f : t.fields)
        out += f.name + " " + f.type + std::to_string(f.length) + "," + std::to_string(f.decimals) + "@" +
               std::to_string(f.offset) + ";";
    return out;
}

TEST_F(TableTest, ReadsTheStructureOfEachKindOfTable) {
    struct Case {
        const char* file;
        uint8_t version;
        uint32_t records;
        const char* fields;
    };
    const Case cases[] = {
        {"CUSTOMER.DBF", 0x83, 2,
         "NAME C25,0@1;CITY C20,0@26;BORN D8,0@46;BALANCE N8,2@54;ACTIVE L1,0@62;NOTES M10,0@63;VISITS N5,0@73;"},
        {"LONGCHAR.DBF", 0x03, 1, "CODE C4,0@1;REMARK C300,0@5;"},
        {"PARTS.DBF", 0x30, 1, "NAME C10,0@1;PRICE N6,2@11;QTY I4,0@17;RATE B8,0@21;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        copy(c.file);
        const platform::Result<TableStructure> read = platform::readTableStructure(*files_, c.file);
        ASSERT_TRUE(read) << read.reason();
        const TableStructure& t = *read;
        EXPECT_EQ(t.version, c.version);
        EXPECT_EQ(t.records, c.records);
        EXPECT_EQ(describe(t), c.fields);
    }
    copy("MANY.DBF");
    const platform::Result<TableStructure> many = platform::readTableStructure(*files_, "many.dbf");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->fields.size(), 60u);
    EXPECT_EQ(many->fields.back().name, "FIELD60");
}

TEST_F(TableTest, ReadsRecordsWithTheirMemos) {
    copy("CUSTOMER.DBF");
    copy("CUSTOMER.DBT");
    const platform::Result<TableStructure> structure = platform::readTableStructure(*files_, "CUSTOMER.DBF");
    ASSERT_TRUE(structure);
    const TableStructure& t = *structure;
    platform::Result<std::vector<Value>> record = platform::readTableRecord(*files_, "CUSTOMER.DBF", t, 1);
    ASSERT_TRUE(record);
    std::vector<Value> v = *record;
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0].string(), platform::padr("Ada Lovelace", 25));
    EXPECT_EQ(v[1].string(), platform::padr("London", 20));
    EXPECT_EQ(platform::dtos(v[2].date()), "18151210");
    EXPECT_EQ(v[3].number(), 1234.5);
    EXPECT_EQ(v[3].decimals(), 2);
    EXPECT_EQ(platform::str(v[3].numeric()), " 1234.50");
    EXPECT_TRUE(v[4].logical());
    EXPECT_EQ(v[5].string(), "Wrote the first program.");
    EXPECT_EQ(platform::str(v[6].numeric()), "   12");

    record = platform::readTableRecord(*files_, "CUSTOMER.DBF", t, 2);
    ASSERT_TRUE(record);
    v = *record;
    EXPECT_EQ(v[3].number(), -7.25);
    EXPECT_FALSE(v[4].logical());
    EXPECT_EQ(v[5].string(), "");

    const platform::FileResult past = platform::readTableRecord(*files_, "CUSTOMER.DBF", t, 3).failure();
    EXPECT_EQ(past.detail, "no record 3 (the table holds 2)");

    // A memo table without its memo file says which file is missing.
    std::filesystem::remove(dir_ / "CUSTOMER.DBT");
    const platform::FileResult lost = platform::readTableRecord(*files_, "CUSTOMER.DBF", t, 1).failure();
    EXPECT_EQ(lost.error, FileError::NotFound);
    EXPECT_EQ(lost.reason(), "no such file: memo file CUSTOMER.DBT");
}

TEST_F(TableTest, FoxProMemosComeFromTheFptFile) {
    copy("NOTES.DBF");
    copy("NOTES.FPT");
    const platform::Result<TableStructure> structure = platform::readTableStructure(*files_, "notes.dbf");
    ASSERT_TRUE(structure);
    const TableStructure& t = *structure;
    EXPECT_EQ(t.version, 0xF5);
    EXPECT_EQ(describe(t), "TITLE C12,0@1;BODY M10,0@13;");
    platform::Result<std::vector<Value>> record = platform::readTableRecord(*files_, "notes.dbf", t, 1);
    ASSERT_TRUE(record);
    std::vector<Value> v = *record;
    EXPECT_EQ(v[1].string(), "A FoxPro memo.");
    record = platform::readTableRecord(*files_, "notes.dbf", t, 2);
    ASSERT_TRUE(record);
    v = *record;
    EXPECT_EQ(v[1].string(), "");
}

TEST_F(TableTest, LongCharacterFieldsAndBlankValues) {
    copy("LONGCHAR.DBF");
    const platform::Result<TableStructure> structure = platform::readTableStructure(*files_, "LONGCHAR.DBF");
    ASSERT_TRUE(structure);
    const TableStructure& t = *structure;
    platform::Result<std::vector<Value>> record = platform::readTableRecord(*files_, "LONGCHAR.DBF", t, 1);
    ASSERT_TRUE(record);
    std::vector<Value> v = *record;
    EXPECT_EQ(v[1].string().size(), 300u);
    EXPECT_EQ(v[1].string().substr(0, 12), "Long remark ");

    EXPECT_EQ(platform::blankFieldValue({"A", 'C', 3}).string(), "   ");
    EXPECT_EQ(platform::str(platform::blankFieldValue({"A", 'N', 8, 2}).numeric()), "    0.00");
    EXPECT_TRUE(platform::blankFieldValue({"A", 'D', 8}).isDate());
    EXPECT_TRUE(platform::blankFieldValue({"A", 'L', 1}).isLogical());
    EXPECT_EQ(platform::blankFieldValue({"A", 'M', 10}).string(), "");
    EXPECT_EQ(platform::memoFileName("data/cust.dbf", false), "data/cust.dbt");
    EXPECT_EQ(platform::memoFileName("CUST.DBF", true), "CUST.FPT");
    EXPECT_EQ(platform::memoFileName("CUST", false), "CUST.DBT");
}

// Damaged headers: each is refused with its reason.
struct Damage {
    const char* name;
    size_t at;  // where `bytes` go; npos: cut the file to `size` bytes
    std::string bytes;
    size_t size;
    const char* reason;
};

class TableDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(TableDamageTest, IsRefusedWithItsReason) {
    std::string bytes = sample("CUSTOMER.DBF");
    ASSERT_EQ(bytes.size(), 414u);
    const Damage& d = GetParam();
    if (d.at == std::string::npos)
        bytes.resize(d.size);
    else
        bytes.replace(d.at, d.bytes.size(), d.bytes);
    const platform::FileResult r = platform::parseTableHeader(bytes, bytes.size()).failure();
    EXPECT_EQ(r.error, FileError::BadContent);
    EXPECT_EQ(r.detail, d.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TableDamageTest,
    testing::Values(Damage{"empty", std::string::npos, "", 0, "empty file"},
                    Damage{"a design", 0, " ", 0, "version byte 0x20 is not one of dBase III or FoxPro"},
                    Damage{"dBase IV", 0, "\x04", 0, "version byte 0x04 is not one of dBase III or FoxPro"},
                    Damage{"cut in the prefix", std::string::npos, "", 20, "truncated header"},
                    Damage{"cut in the fields", std::string::npos, "", 100, "truncated header"},
                    Damage{"no terminator", 0x100, "X", 0, "no 0x0D after the field descriptors"},
                    Damage{"header length tiny", 9, std::string(1, '\0'), 0,
                           "header length 1 is shorter than its fields need"},
                    Damage{"header length one short", 8, std::string(1, '\0'), 0,
                           "header length 256 is shorter than its fields need"},
                    Damage{"record length", 10, "\x50", 0, "record length 80 disagrees with its fields (78)"},
                    Damage{"no fields", 0x20, "\x0D", 0, "no fields"},
                    Damage{"blank name", 0x20, std::string(1, '\0'), 0, "field 1 has no name"},
                    Damage{"name not a name", 0x20, "1", 0, "field 1 has no field name (\"1AME\")"},
                    Damage{"twice", 0x40, "NAME", 0, "field NAME twice"},
                    Damage{"date length", 0x70, "\x09", 0, "field BORN: D of length 9, not 8"},
                    Damage{"number decimals", 0x91, "\x07", 0, "field BALANCE: N 8,7 has no room for its decimals"},
                    Damage{"type byte", 0x2B, "\x01", 0, "field NAME: type byte 0x01"},
                    Damage{"more records than bytes", 4, "\x09", 0, "the header counts 9 records; the file holds 2"},
                    Damage{"bad month", 2, "\x0D", 0, "no date of last change"}),
    [](const testing::TestParamInfo<Damage>& p) { return test_support::paramName(p.param.name); });

TEST(TableHeader, APaddedHeaderIsFine) {
    std::string bytes = sample("CUSTOMER.DBF");
    // Header 0x101 -> 0x121 bytes: 32 bytes of padding after the terminator.
    std::string padded = bytes.substr(0, 0x101) + std::string(32, '\0') + bytes.substr(0x101);
    padded[8] = char(0x21);
    padded[9] = char(0x01);
    const platform::Result<TableStructure> t = platform::parseTableHeader(padded, padded.size());
    EXPECT_TRUE(t);
    EXPECT_EQ(t.valueOr({}).headerLength, 0x121u);
}

}  // namespace
