/*
 * Tests the text form of a design against its fixed-width binary records. textDesign writes a
 * version line, optional header keys, then one line per record; parseTextDesign reads that back or
 * reports the first fault by line and column, leaving the design untouched. Round trips must be
 * byte-exact, even for every byte value, odd number fields and unused fields, while hand-edited
 * input is read leniently and written back in canonical form. The file tests use writeDesign,
 * readDesignFile, readRecords and writeRecords, where the file name's extension decides which form
 * is written.
 */
#include "designio/design_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "designio/designfile.h"
#include "fixtures.h"
#include "support/param_name.h"

namespace designio {
namespace {

using test::pad;

// Joins the encoded records in queue order into the bytes a DesignRecords holds.
std::string recordsOf(const EntityQueue& queue) {
    std::string records;
    for (const Entity& e : queue) records += encodeRecord(e);
    return records;
}

// For text that must parse; on an error the test fails with the error's text and still returns the
// design as left.
DesignRecords parsed(std::string_view text) {
    DesignRecords design;
    const std::optional<TextDesignError> error = parseTextDesign(text, design);
    EXPECT_FALSE(error) << (error ? error->text() : "");
    return design;
}

// Each line gives the kind and its coordinates, two for a say and four for lines and boxes. Then
// come only the keys whose fields are not blank, in a fixed order. Quotes inside a text are
// escaped with a backslash.
TEST(TextDesign, TheExampleDesignAsText) {
    DesignRecords design;
    design.records = recordsOf(test::exampleDesign());
    EXPECT_EQ(textDesign(design),
              "velksd design 1\n"
              "double-box 2 5 10 60 color=\"W+/B\"\n"
              "say 4 8 text=\"\\\"Name:\\\"\"\n"
              "say-get 6 8 color=\"GR+/B\" text=\"\\\"Code :\\\"\" var=\"cCode\" type=\"C\" picture=\"@!\" "
              "valid=\"!Empty(cCode)\" size=10\n"
              "say-get 7 8 text=\"\\\"Date :\\\"\" var=\"dDate\" type=\"D\"\n"
              "horizontal-line 8 6 8 59\n"
              "vertical-line 2 65 10 65 color=\"W/B\"\n"
              "read\n"
              "default-color color=\"W/N\"\n"
              "scroll 12 0 20 79\n");
}

TEST(TextDesign, HeaderKeysAndCodePage437) {
    DesignRecords design;
    design.info = {"CUSTEDIT", "CUSTOMER.DBF"};
    design.records = encodeRecord(makeSay(1, 2, "\"\xC9\xCD\xBB \x01\x7F\xFF\\\"", "", ""));
    const std::string text = textDesign(design);
    EXPECT_EQ(text,
              "velksd design 1\n"
              "function=\"CUSTEDIT\"\n"
              "table=\"CUSTOMER.DBF\"\n"
              "say 1 2 text=\"\\\"╔═╗ \\x01\\x7F\\xFF\\\\\\\"\"\n");
    const DesignRecords back = parsed(text);
    EXPECT_EQ(back.records, design.records);
    EXPECT_EQ(back.info, design.info);
    EXPECT_EQ(back.lines, std::vector<size_t>{4});
}

// all holds each byte value 1 to 255 and then 0, 256 bytes in total, split 119, 119 and 18 over
// three text fields.
TEST(TextDesign, EveryByteOfATextComesBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    all += '\0';
    // Every byte, none last in its field, where a blank would be taken for the fill.
    Entity e(EntityKind::Say, 1, 1, -1, -1, "", all.substr(0, 119) + "x", "", "", "", "", all.substr(119, 119) + "x",
             all.substr(238) + "x");
    DesignRecords design;
    design.records = encodeRecord(e);
    const DesignRecords back = parsed(textDesign(design));
    EXPECT_EQ(back.records, design.records);
}

// Every byte a record may hold comes back: odd number forms, fields a kind
// does not use, kinds that are none, the end mark.
TEST(TextDesign, OddRecordsComeBackByteForByte) {
    // The say-get's number fields are overwritten at their offsets with forms the writer never
    // produces: a plus sign, a leading zero, asterisks, blanks and a signed, zero-padded size.
    std::string odd = encodeRecord(makeSayGet(6, 8, "\"x\"", "", "", "cName", "C", "", "", "", 5));
    odd.replace(kY1Field.offset, 2, "+6");
    odd.replace(kX1Field.offset, 2, "08");
    odd.replace(kY2Field.offset, 2, "**");
    odd.replace(kX2Field.offset, 2, "  ");
    odd.replace(kSizeField.offset, 5, "-0005");
    std::string box = encodeRecord(makeRectangle(EntityKind::SingleBox, 1, 1, 3, 3, ""));
    box.replace(kVarField.offset, 4, "junk");  // a field a box does not use
    std::string none = encodeRecord(makePlaceholder(EntityKind::None));
    std::string star = none;
    // Putting * in the kind byte gives a record that the text form writes as none with kind="*".
    star[0] = '*';
    std::string read = encodeRecord(makeRead());
    read.replace(kColorField.offset + 3, 3, "\x1A x");  // blanks before, control byte inside

    DesignRecords design;
    design.records = odd + box + none + star + read;
    // The end-of-file byte after the records is written as the eof-byte=yes header.
    design.endMark = true;
    const std::string text = textDesign(design);
    // Fields whose bytes are not a plain number are written as quoted raw text, and leading blanks
    // in the colour are kept, since only trailing blanks are taken as fill.
    EXPECT_EQ(text,
              "velksd design 1\n"
              "eof-byte=yes\n"
              "say-get \"+6\" \"08\" y2=\"**\" x2=\"  \" text=\"\\\"x\\\"\" var=\"cName\" type=\"C\" size=\"-0005\"\n"
              "single-box 1 1 3 3 var=\"junk\"\n"
              "none 0 0 0 0\n"
              "none 0 0 0 0 kind=\"*\"\n"
              "read color=\"   \\x1A x\"\n");
    const DesignRecords back = parsed(text);
    EXPECT_EQ(back.records, design.records);
    EXPECT_TRUE(back.endMark);
    // Writing the parsed records again gives the same text, so the text form also round-trips.
    EXPECT_EQ(textDesign(back), text);
}

// A hand-written design: comments, blank lines, CR LF, keys in any order,
// numbers in forms the writer does not use, all read; written canonically.
TEST(TextDesign, HandEditsComeBackCanonical) {
    // Covers a UTF-8 byte order mark, a comment and a blank line, a tab and extra blanks, a
    // leading zero and a plus sign, keys out of order, an empty colour, \x22 escapes, trailing
    // blanks in a text, and a last line with no line end.
    const DesignRecords design = parsed(
        "\xEF\xBB\xBFvelksd design 1\r\n"
        "# the frame\r\n"
        "\r\n"
        "  double-box  02 +5 10 60\tcolor=\"W+/B\"   \r\n"
        "say-get 6 8 size=10 var=\"cCode\" text=\"\\x22A\\x22\" color=\"\" type=\"C\"\n"
        "say 1 1 text=\"\\\"a\\\"  \" y2=\"-1\"");
    EXPECT_EQ(design.lines, (std::vector<size_t>{4, 5, 6}));
    // The empty colour and the say's y2 of -1 are not written back, and the text's trailing blanks
    // are dropped as fill.
    EXPECT_EQ(textDesign(design),
              "velksd design 1\n"
              "double-box 2 5 10 60 color=\"W+/B\"\n"
              "say-get 6 8 text=\"\\\"A\\\"\" var=\"cCode\" type=\"C\" size=10\n"
              "say 1 1 text=\"\\\"a\\\"\"\n");
}

// line and column are 1-based, and name labels the generated test.
struct BadText {
    const char* name;
    std::string text;
    size_t line, column;
    std::string message;
};

class BadTextDesign : public ::testing::TestWithParam<BadText> {};

// A failed parse must leave the design's records as they were, so the kept marker is checked
// afterwards.
TEST_P(BadTextDesign, IsRefusedAtItsLineAndColumn) {
    const BadText& c = GetParam();
    DesignRecords design;
    design.records = "kept";
    const std::optional<TextDesignError> error = parseTextDesign(c.text, design);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), std::to_string(c.line) + ":" + std::to_string(c.column) + ": error: " + c.message);
    EXPECT_EQ(design.records, "kept");
}

const std::string kFirst = "velksd design 1\n";

// Columns count characters, not bytes: after é the U+2014 is reported at column 16. A missing
// coordinate is reported at the line end, an unterminated string at its opening quote, and a bad
// escape or control byte where it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTextDesign,
    ::testing::Values(
        BadText{"empty file", "", 1, 1, "not a text design: its first line must be \"velksd design 1\""},
        BadText{"binary design", std::string(encodeRecord(makeRead())), 1, 1,
                "not a text design: its first line must be \"velksd design 1\""},
        BadText{"newer version", "velksd design 2\n", 1, 15, "version 2 is not one this program reads (it reads 1)"},
        BadText{"unknown kind", kFirst + "read\nbox 1 2 3 4\n", 3, 1, "unknown kind box"},
        BadText{"not a word", kFirst + "\"say\" 1 2\n", 2, 1, "expected a kind or a header key"},
        BadText{"unknown key", kFirst + "say 1 2 colour=\"W\"\n", 2, 9, "unknown key colour"},
        BadText{"key given twice", kFirst + "say 1 2 text=\"a\" text=\"b\"\n", 2, 18, "text given twice"},
        BadText{"coordinate as key too", kFirst + "say 1 2 y1=3\n", 2, 9, "y1 given twice"},
        BadText{"unterminated string", kFirst + "say 1 2 text=\"abc\n", 2, 14, "unterminated string"},
        BadText{"escape at the end", kFirst + "say 1 2 text=\"abc\\", 2, 14, "unterminated string"},
        BadText{"unknown escape", kFirst + "say 1 2 text=\"a\\n\"\n", 2, 16,
                "unknown escape; a string knows \\\", \\\\ and \\xHH"},
        BadText{"control byte in a string", kFirst + "say 1 2 text=\"a\tb\"\n", 2, 16,
                "a control character in a string; write it as \\xHH"},
        BadText{"character code page 437 lacks", kFirst + "say 1 2 text=\"é—\"\n", 2, 16,
                "U+2014 is not in code page 437"},
        BadText{"not UTF-8", kFirst + "say 1 2 text=\"\xC9\"\n", 2, 15, "not UTF-8 text"},
        BadText{"text wider than its field", kFirst + "say 1 2 var=\"" + std::string(21, 'v') + "\"\n", 2, 13,
                "var: 21 characters are wider than its field of 20"},
        BadText{"coordinate wider than its field", kFirst + "say 100 2\n", 2, 5,
                "100 is wider than its field of 2 columns"},
        BadText{"size wider than its field", kFirst + "say-get 1 2 size=100000\n", 2, 18,
                "size: 100000 is wider than its field of 5 columns"},
        BadText{"raw number wider than its field", kFirst + "say \"123\" 2\n", 2, 5,
                "\"123\" is wider than its field of 2 columns"},
        BadText{"raw number that is none", kFirst + "say \"1x\" 2\n", 2, 5,
                "\"1x\" is not a number (blanks, a sign and digits, or asterisks)"},
        BadText{"too few coordinates", kFirst + "single-box 1 2 3\n", 2, 17, "single-box takes 4 coordinates"},
        BadText{"too many coordinates", kFirst + "say 1 2 3\n", 2, 9, "say takes 2 coordinates"},
        BadText{"key before the coordinates", kFirst + "say 1 text=\"a\"\n", 2, 7,
                "say takes 2 coordinates before its keys"},
        BadText{"text as a number", kFirst + "say 1 2 text=5\n", 2, 14, "text: expected a quoted string"},
        BadText{"kind on a kind", kFirst + "say 1 2 kind=\"*\"\n", 2, 9, "kind= belongs to none alone"},
        BadText{"header after an entity", kFirst + "read\nfunction=\"F\"\n", 3, 1,
                "header keys come before the first entity"},
        BadText{"unknown header key", kFirst + "author=\"me\"\n", 2, 1, "unknown header key author"},
        BadText{"junk after a value", kFirst + "say 1 2 text=\"a\"b\n", 2, 17,
                "expected a blank or the end of the line"},
        BadText{"comment after an entity", kFirst + "read # the end\n", 2, 6, "expected a number or a quoted string"}),
    [](const ::testing::TestParamInfo<BadText>& p) { return test_support::paramName(p.param.name); });

class TextDesignFileTest : public test::ScratchDir {};

TEST_F(TextDesignFileTest, QueueRoundTripThroughBothFormats) {
    const EntityQueue design = test::exampleDesign();
    ASSERT_TRUE(writeDesign(files(), "SCREEN.PRF", design));
    ASSERT_TRUE(writeDesign(files(), "screen.vsd", design, DesignInfo{"SCREEN", ""}));
    EXPECT_TRUE(get("screen.vsd").starts_with("velksd design 1\nfunction=\"SCREEN\"\ndouble-box"));

    const platform::Result<DesignFile> binary = readDesignFile(files(), "SCREEN.PRF");
    ASSERT_TRUE(binary);
    const EntityQueue& fromBinary = binary->aQueue;
    EXPECT_TRUE(binary->info.empty());
    EXPECT_TRUE(binary->lines.empty());
    const platform::Result<DesignFile> text = readDesignFile(files(), "SCREEN.VSD");  // any case
    ASSERT_TRUE(text);
    const EntityQueue& fromText = text->aQueue;
    EXPECT_EQ(text->info, (DesignInfo{"SCREEN", ""}));
    EXPECT_EQ(text->lines.front(), 3u);
    ASSERT_EQ(fromText.size(), fromBinary.size());
    for (size_t p = 1; p <= fromText.size(); ++p) EXPECT_EQ(fromText.at(p), fromBinary.at(p)) << p;
    EXPECT_EQ(fromText.at(2).cParsed(), "Name:");
}

// readDesignFile returns its result instead of filling the caller's queue or info, so a failed
// read leaves them as they were. The error is BadContent with the parse text as detail: "say 1" is
// five characters, so the missing coordinate is reported at column 6.
TEST_F(TextDesignFileTest, ABadTextDesignChangesNothing) {
    put("bad.vsd", "velksd design 1\nread\nsay 1\n");
    EntityQueue queue = test::exampleDesign();
    DesignInfo info{"KEEP", ""};
    const platform::Result<DesignFile> read = readDesignFile(files(), "bad.vsd");
    const platform::FileResult& result = read.failure();
    EXPECT_EQ(result.error, platform::FileError::BadContent);
    EXPECT_EQ(result.detail, "3:6: error: say takes 2 coordinates");
    EXPECT_EQ(queue.size(), test::exampleDesign().size());
    EXPECT_EQ(info.function, "KEEP");
    EXPECT_EQ(get("bad.vsd"), "velksd design 1\nread\nsay 1\n");
}

// Every design in the examples and the fuzz seeds that the binary reader
// takes: binary -> text -> binary gives the same bytes, and the text written
// -> binary -> text the same text.
TEST_F(TextDesignFileTest, ExamplesAndSeedsConvertBothWaysByteForByte) {
    const char* source = std::getenv("VELK_SOURCE_DIR");
    // Files that the binary reader refuses are skipped and not counted.
    if (!source) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
    size_t designs = 0;
    for (const char* folder : {"examples", "fuzz/corpus/design"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source) / folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            put("in.prf", bytes);
            const platform::Result<DesignRecords> binary = readRecords(files(), "in.prf");
            if (!binary) continue;
            ++designs;
            SCOPED_TRACE(entry.path().string());
            ASSERT_TRUE(writeRecords(files(), "out.vsd", *binary));
            const platform::Result<DesignRecords> text = readRecords(files(), "out.vsd");
            ASSERT_TRUE(text);
            ASSERT_TRUE(writeRecords(files(), "out.prf", *text));
            EXPECT_EQ(get("out.prf"), bytes);
            const platform::Result<DesignRecords> again = readRecords(files(), "out.prf");
            ASSERT_TRUE(again);
            ASSERT_TRUE(writeRecords(files(), "again.vsd", *again));
            EXPECT_EQ(get("again.vsd"), get("out.vsd"));
        }
    }
    // At least four files must be accepted as designs, so the loop cannot pass by reading none.
    EXPECT_GE(designs, 4u);  // the example and the seeds that are designs
}

}  // namespace
}  // namespace designio
