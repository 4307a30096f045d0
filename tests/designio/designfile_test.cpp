/*
 * Checks how a design is stored on disk: `encodeRecord` and `decodeRecord` map one `Entity` to and
 * from a fixed-width record, and `writeDesign` and `readDesign` move a whole `EntityQueue` through
 * `platform::Files` over a scratch directory. The record tests pin the byte offsets of each field,
 * and show that text is cut to its width and that damaged number fields are still decoded. The
 * file tests cover a full round trip, an empty file, one trailing end-of-file byte, many records
 * and values outside the known kinds. Files that are not designs are refused with a `BadContent`
 * reason that names the record at fault. A failed write leaves the old file and no temporary
 * behind.
 */
#include "designio/designfile.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/param_name.h"

namespace designio {
namespace {

using test::pad;

// Each test gets a fresh scratch directory with DOS file services over it; `put`, `get` and
// `fileCount` act on that directory.
class DesignFileTest : public test::ScratchDir {};

TEST(DesignRecord, LayoutOfTheRecords) {
    // A `DoubleBox` record holds only the kind, the four coordinates and the colour; every other
    // text field is blank and the size is written as 0.
    std::string box = encodeRecord(makeRectangle(EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B"));
    // The layout traced: kind 1 byte, then four 2-byte coordinates (" 2", " 5", "10", "60") to
    // byte 9, then colour 64 bytes ("W+/B" plus 60 blanks), then 401 blank bytes for the other
    // texts, then a 5-byte size right-aligned.
    EXPECT_EQ(box, "2 2 51060W+/B" + std::string(60 + 401, ' ') + "    0");
    std::string sayGet =
        encodeRecord(makeSayGet(6, 8, "\"Code :\"", "Code :", "GR+/B", "cCode", "C", "@!", "", "!Empty(cCode)", 12345));
    // The offsets below add up as 9 + 64 + 120 + 20 + 1 + 20 + 120 + 120 + 120 = 474, plus a
    // 5-byte size, so a record is 479 bytes.
    ASSERT_EQ(sayGet.size(), kRecordSize);
    // "7 6 8-1-1" reads as kind 7, row " 6", column " 8", and -1 for both second-corner
    // coordinates.
    EXPECT_EQ(sayGet.substr(0, 9), "7 6 8-1-1");
    EXPECT_EQ(sayGet.substr(9, 64), pad("GR+/B", 64));
    EXPECT_EQ(sayGet.substr(73, 120), pad("\"Code :\"", 120));
    EXPECT_EQ(sayGet.substr(193, 20), pad("cCode", 20));
    EXPECT_EQ(sayGet.substr(213, 1), "C");
    EXPECT_EQ(sayGet.substr(214, 20), pad("@!", 20));
    // The empty string passed to `makeSayGet` fills the field at byte 234, and "!Empty(cCode)"
    // fills the one at byte 354. The parsed text "Code :" has no field in the record at all.
    EXPECT_EQ(sayGet.substr(234, 120), pad("", 120));
    EXPECT_EQ(sayGet.substr(354, 120), pad("!Empty(cCode)", 120));
    EXPECT_EQ(sayGet.substr(474), "12345");
    // A text longer than its field is cut.
    EXPECT_EQ(encodeRecord(makeDefaultColor(std::string(70, 'x'))).substr(9, 65), std::string(64, 'x') + " ");
}

TEST(DesignRecord, ReadingNumbersAndOddBytes) {
    // A `Read` record decodes with every text padded to its field width, the parsed text empty and
    // the type one blank.
    std::string record = encodeRecord(makeRead());
    Entity e = decodeRecord(record);
    EXPECT_EQ(e, Entity(EntityKind::Read, -1, -1, -1, -1, pad("", 64), pad("", 120), "", pad("", 20), " ", pad("", 20),
                        pad("", 120), pad("", 120), 0));
    // Of the record's first seven bytes, only the coordinate bytes that these lines set are
    // touched.
    record[0] = 'x';  // a kind byte that is not a digit
    record[1] = ' ';  // " 1" ... "  " and "7x" read as numbers
    record[3] = ' ';
    record[4] = ' ';
    record[5] = '7';
    record[6] = 'x';
    record.replace(474, 5, "  -12");
    e = decodeRecord(record);
    EXPECT_EQ(e.nKind, EntityKind::None);
    // Y1 was "-1" and becomes " 1", which reads as 1; X1 becomes "  ", which reads as 0.
    EXPECT_EQ(e.nY1, 1);
    EXPECT_EQ(e.nX1, 0);
    // Y2 becomes "7x", which reads as 7, so a trailing non-digit ends the number without failing
    // the decode.
    EXPECT_EQ(e.nY2, 7);
    EXPECT_EQ(e.nSize, -12);
}

TEST_F(DesignFileTest, SaveAndLoadRoundTrip) {
    // The example design has 9 entities; the two Says added here make 11.
    EntityQueue design = test::exampleDesign();
    design.append(makeSay(3, 3, "Upper('x') + \"y\"", "Xy", ""));
    design.append(makeSay(3, 3, "\"a\" + 5", "ignored", ""));
    // The name is given with trailing blanks but the file is created as "SCREEN.PRF". `fileCount`
    // of 1 then shows that no temporary file is left beside it.
    ASSERT_TRUE(writeDesign(files(), "SCREEN.PRF   ", design));
    EXPECT_EQ(get("SCREEN.PRF").size(), 11 * kRecordSize);
    EXPECT_EQ(fileCount(), 1u);

    EntityQueue loaded;
    // The entity put into `loaded` here is discarded by the move assignment below.
    loaded.append(makeRead());  // replaced, not kept
    // A lower-case name finds the file written under an upper-case name through these file
    // services.
    platform::Result<EntityQueue> read = readDesign(files(), "screen.prf");
    ASSERT_TRUE(read);
    loaded = std::move(*read);
    ASSERT_EQ(loaded.size(), design.size());
    for (size_t p = 1; p <= design.size(); ++p) {
        const Entity &was = design.at(p), &is = loaded.at(p);
        EXPECT_EQ(std::tie(is.nKind, is.nY1, is.nX1, is.nY2, is.nX2, is.nSize),
                  std::tie(was.nKind, was.nY1, was.nX1, was.nY2, was.nX2, was.nSize))
            << p;
        // The text fields come back padded to their record widths (colour 64, text 120, var 20,
        // type 1, when and valid 120), so each is compared with the original padded the same way.
        EXPECT_EQ(is.cColor(), pad(was.cColor(), 64)) << p;
        EXPECT_EQ(is.cText(), pad(was.cText(), 120)) << p;
        EXPECT_EQ(is.cVar(), pad(was.cVar(), 20)) << p;
        EXPECT_EQ(is.cType(), pad(was.cType(), 1)) << p;
        EXPECT_EQ(is.cWhen(), pad(was.cWhen(), 120)) << p;
        EXPECT_EQ(is.cValid(), pad(was.cValid(), 120)) << p;
    }
    // cParsed is computed afresh, whether or not the text evaluates.
    EXPECT_EQ(loaded.at(2).cParsed(), "Name:");
    // `cParsed` is never written to the file; it is derived from the text again when the design is
    // loaded.
    EXPECT_EQ(loaded.at(1).cParsed(), "");
    EXPECT_EQ(loaded.at(10).cParsed(), "Xy");
    EXPECT_EQ(loaded.at(11).cParsed(), "a");
    // Saving the loaded design again gives the same bytes.
    std::string first = get("SCREEN.PRF");
    // Writing the loaded, padded entities gives the same bytes as the first save, so a load and
    // save of an unchanged design does not alter the file.
    ASSERT_TRUE(writeDesign(files(), "SCREEN.PRF", loaded));
    EXPECT_EQ(get("SCREEN.PRF"), first);
}

TEST_F(DesignFileTest, EmptyDesignEndMarkAndManyRecords) {
    // Zero entities give a zero-byte file, not an error.
    ASSERT_TRUE(writeDesign(files(), "EMPTY.PRF", EntityQueue{}));
    EXPECT_EQ(get("EMPTY.PRF"), "");

    EntityQueue q;
    q.append(makeRead());
    // Reading the empty file succeeds, and its empty queue replaces the `Read` already in `q`.
    platform::Result<EntityQueue> read = readDesign(files(), "EMPTY.PRF");
    ASSERT_TRUE(read);
    q = std::move(*read);
    EXPECT_TRUE(q.empty());

    // One end-of-file byte after the records is allowed.
    const std::string one = encodeRecord(makeRectangle(EntityKind::Scroll, 1, 2, 3, 4, "W/B"));
    // One 0x1A byte after the last full record is accepted. The `NotADesignFile` cases show that
    // two such bytes, or any other single extra byte, are refused.
    put("EOF.PRF", one + "\x1A");
    read = readDesign(files(), "EOF.PRF");
    ASSERT_TRUE(read);
    q = std::move(*read);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q.at(1).nX2, 4);

    // Many records: more than one block of reads and writes.
    EntityQueue big;
    // `i % 25` and `i % 80` keep every Say on a 25-by-80 screen. The texts run from "\"0\"" to
    // "\"999\"", so entity 1000 parses to "999".
    for (int i = 0; i < 1000; ++i) big.append(makeSay(i % 25, i % 80, "\"" + std::to_string(i) + "\"", "", ""));
    ASSERT_TRUE(writeDesign(files(), "BIG.PRF", big));
    read = readDesign(files(), "BIG.PRF");
    ASSERT_TRUE(read);
    q = std::move(*read);
    ASSERT_EQ(q.size(), 1000u);
    EXPECT_EQ(q.at(1000).cParsed(), "999");
}

TEST_F(DesignFileTest, KindsOutsideTheRangeLoadAsTheyStand) {
    std::string records =
        encodeRecord(Entity(EntityKind(0), 1, 1, 1, 1)) + encodeRecord(makeSay(1, 1, "\"x\"", "x", ""));
    // The kind byte of the second record (offset 479) is overwritten with '0'.
    records[kRecordSize] = '0';
    records.replace(kRecordSize + 474, 5, "*****");  // a size that did not fit its field
    put("ODD.PRF", records);
    platform::Result<EntityQueue> read = readDesign(files(), "ODD.PRF");
    ASSERT_TRUE(read);
    const EntityQueue& q = *read;
    ASSERT_EQ(q.size(), 2u);
    // Kind 0, which is outside the named kinds, loads as `EntityKind::None` instead of refusing
    // the file.
    EXPECT_EQ(q.at(1).nKind, EntityKind::None);
    EXPECT_EQ(q.at(2).nKind, EntityKind::None);
    // `cParsed` is still computed for the Say text even though its kind was turned into `None`.
    EXPECT_EQ(q.at(2).cParsed(), "x");
    // In the queue line, an unknown kind leaves its 14-column name blank, and nY1 = 1 is shown
    // right-aligned in the next 4 columns.
    EXPECT_EQ(queueLine(q.at(2)).substr(0, 18), std::string(14, ' ') + "   1");
}

// Files that are not designs: refused with the reason, the design kept.
struct NotADesign {
    // Used to name the generated test case.
    std::string name;
    // The exact content written to IN.PRF.
    std::string bytes;
    // The `detail` text that `readDesign` must give with `BadContent`.
    std::string why;
};

// One valid Say record, used as the base that the refused cases damage.
std::string say() { return encodeRecord(makeSay(1, 1, "\"x\"", "x", "")); }
// `record` is taken by value, so each call changes a fresh copy and returns it.
std::string with(std::string record, size_t at, std::string_view bytes) {
    return record.replace(at, bytes.size(), bytes);
}

class NotADesignFile : public test::ScratchDir, public ::testing::WithParamInterface<NotADesign> {};

TEST_P(NotADesignFile, IsRefusedAndTheDesignKept) {
    put("IN.PRF", GetParam().bytes);
    EntityQueue q = test::exampleDesign();
    const platform::Result<EntityQueue> read = readDesign(files(), "IN.PRF");
    // The failure kind and the reason text are both checked, so each case must fail for the stated
    // reason and not just fail.
    EXPECT_EQ(read.failure().error, platform::FileError::BadContent);
    EXPECT_EQ(read.failure().detail, GetParam().why);
    // `q` is the 9-entity example design and must be unchanged after the failed read.
    EXPECT_EQ(q.size(), 9u);
}

const std::string kWhole = "its size is not a whole number of records";

// Offsets used below: the kind byte at 0, the X1 field at 3..4, the X2 field at 7..8 and the size
// at 474..478. The record number in a reason counts from 1, so damage in the second Say is
// reported as "record 2".
INSTANTIATE_TEST_SUITE_P(
    Inputs, NotADesignFile,
    ::testing::Values(
        NotADesign{"one byte short", say().substr(1), kWhole},
        NotADesign{"21 bytes past a record", say() + std::string(21, 'z'), kWhole},
        NotADesign{"a byte after the end mark", say() + "\x1A\x1A", kWhole},
        NotADesign{"one byte that is not the end mark", say() + "\n", kWhole},
        NotADesign{"a Clipper source", "FUNCTION Main()\r\n   @ 1, 2 SAY \"Hi\"\r\nRETURN NIL\r\n", kWhole},
        NotADesign{"a record of NUL bytes", std::string(kRecordSize, '\0'), "the kind of record 1 is not a number"},
        NotADesign{"a letter for the kind in record 2", say() + with(say(), 0, "x"),
                   "the kind of record 2 is not a number"},
        NotADesign{"letters for a coordinate", with(say(), 3, "ab"), "a coordinate of record 1 is not a number"},
        NotADesign{"a minus alone", with(say(), 7, " -"), "a coordinate of record 1 is not a number"},
        NotADesign{"text in the size", with(say(), 474, "12 ab"), "the size of record 1 is not a number"}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

TEST_F(DesignFileTest, FailuresKeepTheDesignAndTheOldFile) {
    EntityQueue q = test::exampleDesign();
    // A missing file is reported as `NotFound` and `q` is left untouched.
    EXPECT_EQ(readDesign(files(), "MISSING.PRF").failure().error, platform::FileError::NotFound);
    EXPECT_EQ(q.size(), 9u);
    // The backslash names a subdirectory in DOS style; because NODIR does not exist, the error is
    // `PathNotFound`.
    EXPECT_EQ(writeDesign(files(), "NODIR\\A.PRF", q).error, platform::FileError::PathNotFound);
    std::filesystem::create_directory(dir_ / "DIR.PRF");
    // A directory already holding the target name makes the write fail.
    EXPECT_FALSE(writeDesign(files(), "DIR.PRF", q));

    put("OLD.PRF", "previous design");
    {
        // The limit allows two records, but the example design needs nine, so the write runs out
        // of room partway through.
        test::FullDisk full(2 * kRecordSize);
        // The file size limit stands in for a full disk.
        const platform::FileResult written = writeDesign(files(), "OLD.PRF", q);
        EXPECT_EQ(written.error, platform::FileError::TooLarge);
        // The failure carries a reason text along with its error code.
        EXPECT_FALSE(written.reason().empty());
    }
    EXPECT_EQ(get("OLD.PRF"), "previous design");
    EXPECT_EQ(fileCount(), 2u);  // OLD.PRF and the directory: no temporary left
}

}  // namespace
}  // namespace designio
