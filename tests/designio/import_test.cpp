/*
 * Checks `importSource`, which reads Clipper source and returns the entities of one routine
 * together with the statements it skipped (with reasons) and the changes that generating code from
 * those entities would make. A seeded generator of random valid designs drives two properties:
 * generating code and importing it gives the same code again, and cut or mangled code yields only
 * entities that fit the screen and their record fields. Table cases cover a hand-written screen,
 * frames built from box.ch constants, sizes taken from PICTURE, the reason for each skip, moving a
 * frame ahead of what it would wipe, which routine is taken, and how the statement reader joins
 * and splits lines.
 */
#include "designio/importer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "designio/codegen.h"
#include "designio/config.h"
#include "designio/designfile.h"
#include "fixtures.h"
#include "support/param_name.h"

namespace designio {
namespace {

using platform::alltrim;
using test::pad;

// The indent and LOCAL GetList settings come from the ini, and the header text is placed in the
// generated code.
std::string generated(const EntityQueue& q, const platform::Ini& ini = {}, std::string_view header = {}) {
    return generateCode(q, CodeSettings{indent(ini), localGetList(ini), std::string(header)});
}

// An entity in one line: kind, coordinates, then the non-blank fields.
std::string describe(const Entity& e) {
    // Describes one entity on one line. The Say text is printed untrimmed, so an empty text leaves
    // two blanks before "var".
    std::ostringstream s;
    s << kindName(e.nKind) << ' ' << e.nY1 << ' ' << e.nX1 << ' ' << e.nY2 << ' ' << e.nX2;
    if (!alltrim(e.cColor()).empty()) s << " colour " << alltrim(e.cColor());
    // Only Say and Say/Get entities print their text; other kinds show coordinates and colour
    // only.
    if (e.nKind == EntityKind::Say || e.nKind == EntityKind::SayGet) s << " text " << e.cText();
    if (e.nKind == EntityKind::SayGet) {
        s << " var " << alltrim(e.cVar()) << ' ' << e.cType() << ' ' << e.nSize;
        if (!alltrim(e.cPicture()).empty()) s << " picture " << alltrim(e.cPicture());
        if (!alltrim(e.cWhen()).empty()) s << " when " << alltrim(e.cWhen());
        if (!alltrim(e.cValid()).empty()) s << " valid " << alltrim(e.cValid());
    }
    return s.str();
}

// The import in lines: the entities, then "LINE: skipped: STATEMENT (reason)".
std::vector<std::string> lines(const ImportResult& r) {
    // The order is entities first, then skips in the order the import reported them.
    std::vector<std::string> out;
    for (const Entity& e : r.aQueue) out.push_back(describe(e));
    for (const ImportSkip& s : r.skips)
        out.push_back(std::to_string(s.line) + ": skipped: " + s.statement +
                      (s.reason.empty() ? "" : " (" + s.reason + ")"));
    return out;
}

// The entities and the changes told, by line.
std::vector<std::string> withChanges(const ImportResult& r) {
    // Changes come after the entities and skips, so one vector of strings checks everything.
    std::vector<std::string> out = lines(r);
    for (const ImportChange& c : r.changes) out.push_back(std::to_string(c.line) + ": changed: " + c.text);
    return out;
}

// Designs of all nine kinds whose code is valid Clipper, with edge values.
class RandomDesigns {
public:
    // A fixed seed makes every run produce the same sequence of designs, so a failure can be
    // repeated.
    explicit RandomDesigns(unsigned seed) : rng_(seed) {}

    EntityQueue next() {
        EntityQueue q;
        // Between 0 and 30 entities, so empty designs are included.
        const int count = pick(0, 30);
        for (int i = 0; i < count; ++i) q.append(entity(i));
        return q;
    }

    // Both bounds are included, as `uniform_int_distribution` gives.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    template <class T>
    const T& any(const std::vector<T>& v) {
        return v[size_t(pick(0, int(v.size()) - 1))];
    }

private:
    // Each of the three options has the same chance, so the edge rows 0 and 24 come up far more
    // often than a uniform draw would give.
    int row() { return any<int>({0, 24, pick(0, 24)}); }
    int column() { return any<int>({0, 79, pick(0, 79)}); }

    std::string colour() {
        return any<std::string>({"", "   ", "W+/B", " GR+/B ", "N/W*", "W/N,N/W,,,W+/B",
                                 std::string("BG+/R,GR+/N,W/B,N/BG,").append(44, 'W').substr(0, 64)});
    }

    // A string literal of random code page 437 bytes, up to `length` long with its delimiters.
    std::string literal(int length) {
        // A `[` literal closes with `]`; the quote forms close with the same quote.
        const char open = any<char>({'"', '\'', '['});
        const char close = open == '[' ? ']' : open;
        std::string s(1, open);
        // At most `length - 2` characters, so with its two delimiters the literal is never longer
        // than `length`, for example 120 for a text field.
        const int n = pick(0, length - 2);
        for (int i = 0; i < n; ++i) {
            char c;
            do {
                // The bytes run from blank up to 254; the do-loop draws again for a quote, `]`,
                // `%` or 0x7F.
                c = char(pick(' ', 254));
            } while (c == '"' || c == '\'' || c == ']' || c == '%' || c == '\x7F');
            s += c;
        }
        return s + close;
    }

    std::string text() {
        // Covers plain literals in all three delimiters, high code page 437 bytes, expressions,
        // subscripts, object and alias fields, a macro, and separators inside a string.
        return any<std::string>({
            "\"Name:\"",
            "'Code :'",
            "[Total]",
            "\"a\" + \"b\"",
            " \"padded\" ",
            "\"A\xA4o \xC9\xCD\xBB\"",
            "Upper(\"x\") + Space(2)",
            "Str(nTotal, 10, 2)",
            "IIF(lOk, \"Yes\", \"No \")",
            "aItems[3]",
            "\"x\" + oCust:Name",
            "CUST->NAME",
            "Transform(nSum, \"@E 999,999.99\")",
            "DToC(Date()) + [ ok]",
            "Replicate( \"=\", 10 )",
            "Replicate( \"\xC4\", 54 )",
            "\"; && // /* */\"",
            "-nValue",
            "&cMacro",
            "\"100% sure\"",
            literal(120),
            literal(20),
        });
    }

    std::string name(int i) {
        // The "v<i>_" prefix differs for each entity index, so no two Say/Gets in one design share
        // a variable.
        std::string n = "v" + std::to_string(i) + "_";
        // The length is the bare prefix, the 20-byte field width, or something between them.
        const int length = any<int>({int(n.size()), 20, pick(int(n.size()), 20)});
        while (int(n.size()) < length) n += "aZ_09"[pick(0, 4)];
        return n;
    }

    std::string condition() {
        // The last condition is 5 + 109 + 6 = 120 bytes, the full width of a when or valid field.
        return any<std::string>({"", "!Empty(v1)", " .T. ", "nA > 0 .AND. nB <= 5", "{|| .T.}[1]",
                                 "Len(\"" + std::string(109, 'x') + "\") > 0"});
    }

    Entity entity(int i) {
        // The draw covers nine kind values, and the default branch produces `DefaultColor`.
        switch (EntityKind(pick(1, 9))) {
        case EntityKind::Scroll:
        case EntityKind::DoubleBox:
        case EntityKind::SingleBox: {
            const int top = row(), left = column();
            // The rectangle kind is drawn again from values 1..3. Bottom and right are drawn no
            // lower than top and left, so no frame is upside down.
            return makeRectangle(EntityKind(pick(1, 3)), top, left, pick(top, 24), pick(left, 79), colour());
        }
        case EntityKind::HorizontalLine: {
            const int left = column();
            // A horizontal line ends at its own start column, at 79, or between them.
            return makeHorizontalLine(row(), left, any<int>({left, 79, pick(left, 79)}), colour());
        }
        case EntityKind::VerticalLine: {
            const int top = row();
            return makeVerticalLine(top, column(), any<int>({top, 24, pick(top, 24)}), colour());
        }
        case EntityKind::Say: return makeSay(row(), column(), text(), "", colour());
        // The parsed text stays empty, and the var, picture and conditions are padded to their
        // record widths. The sizes include the limits 0 and 99999.
        case EntityKind::SayGet:
            return makeSayGet(
                row(), column(), text(), "", colour(), pad(name(i), 20), any<std::string>({"C", "M", "N", "D", "L"}),
                pad(any<std::string>({"", "@!", "999.99", " @K ", "@R XXXXXXXXXXXXXXXXX"}), 20), pad(condition(), 120),
                pad(condition(), 120), any<long>({0, 1, 9, 10, 99, 100, 99999, pick(0, 99999)}));
        case EntityKind::Read: return makeRead();
        default: return makeDefaultColor(colour());
        }
    }

    std::mt19937 rng_;
};

TEST(Import, GeneratedCodeComesBackAsTheSameCode) {
    RandomDesigns designs(19940311);
    // The three settings: the defaults, indent 0 with no LOCAL GetList, and indent 8.
    const std::vector<std::string> settings = {"", "INDENT=0\r\nLOCALGETLIST=no\r\n", "INDENT=8\r\n"};
    const std::vector<std::string> headers = {
        "", "* Screen header\r\n",
        "#include \"inkey.ch\"\r\n#define TITLE ;\r\n  \"x\"\r\n/* block\r\n   comment */\r\n// line\r\n&& old\r\n",
        "* a header without a line end"};
    size_t entities = 0;
    for (int n = 0; n < 300; ++n) {
        const EntityQueue design = designs.next();
        const platform::Ini ini = platform::iniparse("[VELKSD]\r\n" + designs.any(settings), "VELKSD");
        const std::string& header = designs.any(headers);
        const std::string code = generated(design, ini, header);
        SCOPED_TRACE("design " + std::to_string(n) + ":\n" + code);
        // `value()` requires each import to succeed.
        const ImportResult result = importSource(code, "SCREEN").value();
        // Every statement of generated code must be imported. `skips[0]` is only read for the
        // message when the assertion fails.
        ASSERT_TRUE(result.skips.empty()) << result.skips[0].statement << " (" << result.skips[0].reason << ")";
        // A header without a line end comments the FUNCTION line out.
        if (header.empty() || header.ends_with("\n")) {
            EXPECT_TRUE(result.changes.empty()) << result.changes[0].line << ": " << result.changes[0].text;
        }
        EXPECT_EQ(result.aQueue.size(), design.size());
        // The entities are regenerated with the same ini and header, and the code must match byte
        // for byte.
        EXPECT_EQ(generated(result.aQueue, ini, header), code);
        entities += design.size();
    }
    // With 0..30 entities per design over 300 designs, more than 3000 in total shows that the
    // designs were not mostly empty.
    EXPECT_GT(entities, 3000u);
}

// Code cut short and with bytes changed anywhere: whatever is imported still
// lies on the screen and fits its record.
TEST(Import, MangledCodeGivesOnlyEntitiesThatFit) {
    // Each design's code is cut at a random length, then up to 8 random bytes are replaced by
    // quote, bracket, comment, separator and line-end characters.
    RandomDesigns designs(1990);
    for (int n = 0; n < 200; ++n) {
        std::string code = generated(designs.next());
        code.resize(size_t(designs.pick(0, int(code.size()))));
        for (int k = designs.pick(0, 8); k > 0 && !code.empty(); --k)
            code[size_t(designs.pick(0, int(code.size()) - 1))] = "\";\"'[]()*/&\n\r,:= @"[designs.pick(0, 18)];
        SCOPED_TRACE(code);
        // Mangled code must still import without failing; only the entities it returns are
        // checked.
        const ImportResult imported = importSource(code, "X").value();
        for (const Entity& e : imported.aQueue) {
            // The checks on each imported entity: its kind is among the named kinds, its cells are
            // on the 25-by-80 screen, its second corner is not before its first, its texts fit
            // their record fields, and its size is within 0..99999.
            ASSERT_GE(e.nKind, EntityKind::Scroll);
            ASSERT_LE(e.nKind, EntityKind::DefaultColor);
            if (e.nKind <= EntityKind::SayGet) {
                EXPECT_TRUE(e.nY1 >= 0 && e.nY1 <= 24 && e.nX1 >= 0 && e.nX1 <= 79) << describe(e);
                if (e.nKind <= EntityKind::VerticalLine) {
                    EXPECT_TRUE(e.nY2 >= e.nY1 && e.nY2 <= 24 && e.nX2 >= e.nX1 && e.nX2 <= 79) << describe(e);
                }
            }
            EXPECT_LE(e.cColor().size(), kColorWidth);
            EXPECT_LE(e.cText().size(), kTextWidth);
            EXPECT_TRUE(e.nSize >= 0 && e.nSize <= 99999);
        }
    }
}

// A screen as it was written by hand in the nineties.
const std::string kCustomerSource =
    "* CUSTOMER.PRG - customer maintenance\r\n"                                    // 1
    "* 03/11/94\r\n"                                                               // 2
    "#include \"inkey.ch\"\r\n"                                                    // 3
    "\r\n"                                                                         // 4
    "PROCEDURE Main\r\n"                                                           // 5
    "   DO CustEdit\r\n"                                                           // 6
    "RETURN\r\n"                                                                   // 7
    "\r\n"                                                                         // 8
    "FUNC CustEdit()\r\n"                                                          // 9
    "   PRIVATE cName\r\n"                                                         // 10
    "   LOCA cCity := SPAC(20), nLimit := 0, lActive := .T.\r\n"                   // 11
    "   LOCAL dSince := CTOD(\"  /  /  \")\r\n"                                    // 12
    "   MEMV GetList\r\n"                                                          // 13
    "\r\n"                                                                         // 14
    "   cName = SPACE(30)\r\n"                                                     // 15
    "   set colo to W+/B\r\n"                                                      // 16
    "   CLEA\r\n"                                                                  // 17
    "   @ 1, 0 TO 22, 79 DOUB\r\n"                                                 // 18
    "   @ 2,2,4,77 BOX \"\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 \" colo \"GR+/B\"\r\n"   // 19
    "   @ 3, 4 SAY [Customer maintenance]   && title\r\n"                          // 20
    "   @ 5,2 SAY REPL(\"\xC4\", 76)\r\n"                                          // 21
    "   /* the entry fields */\r\n"                                                // 22
    "   @ 7, 4 SAY \"Name   :\" GET cName PICT \"@!\" ;\r\n"                       // 23
    "          VALID !EMPTY(cName)\r\n"                                            // 24
    "   @ 8, 4 SAY 'City   :' ;\r\n"                                               // 25
    "          GET cCity\r\n"                                                      // 26
    "   @ 9, 4 SAY \"Limit  :\" GET nLimit PICTURE \"99999.99\" WHEN lActive\r\n"  // 27
    "   @ 10, 4 SAY \"Active :\" GET lActive\r\n"                                  // 28
    "   @ 11, 4 GET dSince\r\n"                                                    // 29
    "   FOR nRow := 12 TO 20\r\n"                                                  // 30
    "      @ nRow, 40 SAY \"\xB3\"\r\n"                                            // 31
    "   NEXT\r\n"                                                                  // 32
    "   @ 21, 4 SAY \"Press PgDn to save\" COLOR \"N/W\"  // hint\r\n"             // 33
    "   @ nRow, 2 SAY \"x\"\r\n"                                                   // 34
    "   @ 30, 2 SAY \"Page 2\"\r\n"                                                // 35
    "   @ 23, 0 CLEAR TO 24, 79\r\n"                                               // 36
    "   @ 24, 10 PROMPT \"Save\"\r\n"                                              // 37
    "   READ\r\n"                                                                  // 38
    "   SetColor(\"W/N\")\r\n"                                                     // 39
    "RETURN NIL\r\n";                                                              // 40

// The routine taken is CustEdit, not Main, because only CustEdit paints the screen. Abbreviations
// such as LOCA, CLEA, DOUB, colo, REPL and PICT are read as the full words.
TEST(Import, AHandWrittenScreen) {
    const ImportResult result = importSource(kCustomerSource, "CUSTOMER").value();
    EXPECT_EQ(result.function, "CustEdit");
    // Sizes traced: cName is 30 from SPACE(30), cCity 20 from SPAC(20), and nLimit 8 from the
    // 8-character PICTURE "99999.99". `REPL("\xC4", 76)` from column 2 becomes a line ending at 2
    // + 76 - 1 = 77. The FOR loop over rows 12..20 becomes a vertical line.
    const std::vector<std::string> expected = {
        "Default Color -1 -1 -1 -1 colour W+/B",
        "Scroll 0 0 24 79",
        "Double Box 1 0 22 79",
        "Single Box 2 2 4 77 colour GR+/B",
        "Say 3 4 -1 -1 text [Customer maintenance]",
        "Horizontal Line 5 2 5 77",
        "Say/Get 7 4 -1 -1 text \"Name   :\" var cName C 30 picture @! valid !EMPTY(cName)",
        "Say/Get 8 4 -1 -1 text 'City   :' var cCity C 20",
        "Say/Get 9 4 -1 -1 text \"Limit  :\" var nLimit N 8 picture 99999.99 when lActive",
        "Say/Get 10 4 -1 -1 text \"Active :\" var lActive L 0",
        "Say/Get 11 4 -1 -1 text  var dSince D 0",
        "Vertical Line 12 40 20 40",
        "Say 21 4 -1 -1 colour N/W text \"Press PgDn to save\"",
        "Scroll 23 0 24 79",
        "Read -1 -1 -1 -1",
        "Default Color -1 -1 -1 -1 colour W/N",
        "34: skipped: @ nRow, 2 SAY \"x\"",
        "35: skipped: @ 30, 2 SAY \"Page 2\" (row 30 outside 0..24)",
        "37: skipped: @ 24, 10 PROMPT \"Save\"",
        "9: changed: the design generates FUNCTION VELKSD(), not FUNCTION CustEdit()",
        "10: changed: cName is declared LOCAL, not PRIVATE",
        "11: changed: lActive starts as .F., not .T.",
    };
    EXPECT_EQ(withChanges(result), expected);
}

// box.ch's frames, Harbour's conversion and PICTURE-sized numbers, one line
// of source each.
struct RealCode {
    // One or more source lines, placed after the header line.
    const char* source;
    std::vector<std::string> expected;  // entities, skips and changes
};

class RealScreenCode : public testing::TestWithParam<RealCode> {};

TEST_P(RealScreenCode, ImportsAsTheScreenItPaints) {
    // Starting with FUNCTION VELKSD() means no routine change is reported, and the case's own
    // lines are numbered from 2.
    const std::string source = "FUNCTION VELKSD()\n" + std::string(GetParam().source);
    EXPECT_EQ(withChanges(importSource(source, "P").value()), GetParam().expected);
}

// The fill must be one blank for a box to be imported. Eight frame characters alone are taken as a
// frame that leaves its inside as it was, so the Say inside it can follow it. Mixed-line frames
// become the kind of box their name starts with, and the change is told. A numeric field takes its
// size from a digit PICTURE such as "9999" (4); "@Z" gives 10, the same as no PICTURE. The
// character field keeps 30 from Space(30) despite "@S10".
INSTANTIATE_TEST_SUITE_P(
    Import, RealScreenCode,
    testing::Values(
        RealCode{"@ 1, 2, 5, 9 BOX B_SINGLE + \" \"", {"Single Box 1 2 5 9"}},
        RealCode{"@ 1, 2, 5, 9 BOX B_DOUBLE+Space(1) COLOR \"W/B\"", {"Double Box 1 2 5 9 colour W/B"}},
        RealCode{"@ 1, 2, 5, 9 BOX hb_UTF8ToStrBox( \"\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \" )", {"Double Box 1 2 5 9"}},
        RealCode{"@ 1, 2, 5, 9 BOX HB_B_SINGLE_UNI + \" \"", {"Single Box 1 2 5 9"}},
        // Eight characters draw the frame alone, as @ TO does.
        RealCode{"@ 3, 3 SAY \"in\"\n@ 1, 2, 5, 9 BOX b_single", {"Single Box 1 2 5 9", "Say 3 3 -1 -1 text \"in\""}},
        RealCode{"@ 1, 2, 5, 9 BOX B_SINGLE_DOUBLE + \" \"",
                 {"Single Box 1 2 5 9",
                  "2: changed: the design draws a Single Box: no entity draws a frame of mixed lines"}},
        RealCode{"@ 1, 2, 5, 9 BOX HB_B_DOUBLE_SINGLE_UNI + \" \"",
                 {"Double Box 1 2 5 9",
                  "2: changed: the design draws a Double Box: no entity draws a frame of mixed lines"}},
        RealCode{"@ 1, 2, 5, 9 BOX B_SINGLE + \"X\"", {"2: skipped: @ 1, 2, 5, 9 BOX B_SINGLE + \"X\""}},
        RealCode{"@ 1, 2, 5, 9 BOX B_THICK", {"2: skipped: @ 1, 2, 5, 9 BOX B_THICK"}},
        RealCode{"LOCAL n := 0\n@ 1, 1 GET n PICTURE \"9999\"", {"Say/Get 1 1 -1 -1 text  var n N 4 picture 9999"}},
        RealCode{"LOCAL n := 0\n@ 1, 1 GET n PICTURE \"@E 999,999.99\"",
                 {"Say/Get 1 1 -1 -1 text  var n N 10 picture @E 999,999.99"}},
        RealCode{"LOCAL n := 0\n@ 1, 1 GET n PICTURE \"@Z\"", {"Say/Get 1 1 -1 -1 text  var n N 10 picture @Z"}},
        RealCode{"LOCAL c := Space(30)\n@ 1, 1 GET c PICTURE \"@S10\"",
                 {"Say/Get 1 1 -1 -1 text  var c C 30 picture @S10"}},
        // The same variable on two lines: two Say/Gets of one name.
        RealCode{"LOCAL c := Space(5)\n@ 1, 1 GET c\n@ 2, 1 GET c",
                 {"Say/Get 1 1 -1 -1 text  var c C 5", "Say/Get 2 1 -1 -1 text  var c C 5"}}),
    [](const testing::TestParamInfo<RealCode>& param) { return test_support::paramName(param.param.source); });

TEST(Import, WhatDoesNotFitIsSkippedWithItsReason) {
    // 1 + 119 + 1 is 121 bytes, one more than the 120 a text field holds.
    const std::string long121 = "\"" + std::string(119, 'x') + "\"";
    // The reasons give the value and the range it broke: rows 0..24, columns 0..79, text 120
    // bytes, colour 64 bytes, size 0..99999. Reversed corners are refused. A FOR loop whose range
    // leaves the screen is skipped at the FOR line.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"@ 25, 0 SAY \"x\"", {"3: skipped: @ 25, 0 SAY \"x\" (row 25 outside 0..24)"}},
        {"@ 0, 80 SAY \"x\"", {"3: skipped: @ 0, 80 SAY \"x\" (column 80 outside 0..79)"}},
        {"@ -1, 0 SAY \"x\"", {"3: skipped: @ -1, 0 SAY \"x\" (row -1 outside 0..24)"}},
        {"@ 1, 1 SAY " + long121, {"3: skipped: @ 1, 1 SAY " + long121 + " (text longer than 120 bytes)"}},
        {"@ 1, 1 SAY \"x\" COLOR \"" + std::string(65, 'W') + "\"",
         {"3: skipped: @ 1, 1 SAY \"x\" COLOR \"" + std::string(65, 'W') + "\" (colour longer than 64 bytes)"}},
        {"@ 1, 1 GET cBig", {"3: skipped: @ 1, 1 GET cBig (size 100000 outside 0..99999)"}},
        {"@ 1, 1 GET cUnknown", {"3: skipped: @ 1, 1 GET cUnknown (the type of cUnknown is not known)"}},
        {"@ 5, 1 TO 3, 10", {"3: skipped: @ 5, 1 TO 3, 10 (bottom row 3 above top row 5)"}},
        {"@ 1, 9, 5, 8 BOX \"\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \"",
         {"3: skipped: @ 1, 9, 5, 8 BOX \"\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \" (right column 8 left of column 9)"}},
        {"FOR n := 5 TO 30\r\n@ n, 1 SAY \"\xB3\"\r\nNEXT n", {"3: skipped: FOR n := 5 TO 30 (row 30 outside 0..24)"}},
        // What the generator writes for designs that are not valid.
        {"@ 1, 1 SAY Replicate( \"\xC4\", ** )", {"3: skipped: @ 1, 1 SAY Replicate( \"\xC4\", ** )"}},
        {"LOCAL cTwin := SPACE ( 5 )\r\n@ 1, 1 SAY \"x\" GET cTwin",
         {"3: skipped: LOCAL cTwin := SPACE ( 5 ) (cTwin declared twice)",
          "4: skipped: @ 1, 1 SAY \"x\" GET cTwin (cTwin declared twice)"}},
        // Statements with no entity.
        {"@ 1, 1, 5, 10 BOX \"12345678\"", {"3: skipped: @ 1, 1, 5, 10 BOX \"12345678\""}},
        {"@ 1, 1 SAY nTotal PICTURE \"999\"", {"3: skipped: @ 1, 1 SAY nTotal PICTURE \"999\""}},
        {"@ 1, 1 SAY \"x\" GET cName COLOR \"W/B\"", {"3: skipped: @ 1, 1 SAY \"x\" GET cName COLOR \"W/B\""}},
        {"nQty := nQty + 1", {"3: skipped: nQty := nQty + 1"}},
        {"IF lNew\r\n@ 1, 1 SAY \"New\"\r\nENDIF",
         {"Say 1 1 -1 -1 text \"New\"", "3: skipped: IF lNew", "5: skipped: ENDIF"}},
        // Statements that fit.
        {"@ 1, 1 GET nQty", {"Say/Get 1 1 -1 -1 text  var nQty N 10"}},
        {"@ 1, 2 SAY \"x\" GET nRate", {"Say/Get 1 2 -1 -1 text \"x\" var nRate N 13"}},
        {"@ 1, 70 SAY Replicate(\"\xC4\", 20)", {"Say 1 70 -1 -1 text Replicate(\"\xC4\", 20)"}},
        {"@ 1, 60 SAY Replicate(Chr(196), 20) COLOR 'R/W'", {"Horizontal Line 1 60 1 79 colour R/W"}},
        {"@ 2, 3 CLEAR", {"Scroll 2 3 24 79"}},
        {"SET COLOR TO (\"GR+/B\")", {"Default Color -1 -1 -1 -1 colour GR+/B"}},
        {"SetColor()", {"Default Color -1 -1 -1 -1"}},
    };
    for (const auto& [statements, expected] : cases) {
        const std::string source =
            "FUNCTION Test()\r\nLOCAL cName := SPACE(10), nQty := 0, nRate := 1.50, "
            "cBig := SPACE(100000), cTwin := 'x'\r\n" +
            statements + "\r\nRETURN NIL\r\n";
        EXPECT_EQ(lines(importSource(source, "TEST").value()), expected) << statements;
    }
}

// A case named in the failure message, its statements and the expected output from `withChanges`.
struct KeepCase {
    const char* name;
    std::string statements;  // from line 2, after FUNCTION VELKSD()
    std::vector<std::string> expected;
};

TEST(Import, AFrameGoesBeforeWhatItWouldWipeOrTheChangeIsTold) {
    // A box fills its inside, while @ TO draws only a frame. So the frame is moved ahead of
    // entities that lie wholly inside it and do not depend on its position. A Scroll before both
    // keeps its place. A frame with its own COLOR may move past a SetColor.
    const KeepCase cases[] = {
        {"a Say inside a later frame",
         "@ 2, 3 SAY \"inside\"\n@ 1, 1 TO 3, 40",
         {"Single Box 1 1 3 40", "Say 2 3 -1 -1 text \"inside\""}},
        {"the frame before what is inside it stays",
         "@ 1, 1 TO 3, 40 DOUBLE\n@ 2, 3 SAY \"inside\"",
         {"Double Box 1 1 3 40", "Say 2 3 -1 -1 text \"inside\""}},
        {"a Scroll under both keeps its place",
         "CLS\n@ 2, 3 SAY \"inside\"\n@ 1, 1 TO 3, 40",
         {"Scroll 0 0 24 79", "Single Box 1 1 3 40", "Say 2 3 -1 -1 text \"inside\""}},
        {"a coloured frame goes before a SetColor",
         "@ 2, 3 SAY \"in\"\nSetColor(\"W/B\")\n@ 1, 1 TO 3, 40 COLOR \"R/W\"",
         {"Single Box 1 1 3 40 colour R/W", "Say 2 3 -1 -1 text \"in\"", "Default Color -1 -1 -1 -1 colour W/B"}},
        {"a text across the frame",
         "@ 2, 30 SAY \"crosses the right side\"\n@ 1, 1 TO 3, 40",
         {"Say 2 30 -1 -1 text \"crosses the right side\"", "Single Box 1 1 3 40",
          "3: changed: the box's blank inside wipes what line 2 painted inside the frame, which @ TO leaves as it "
          "was"}},
        {"a text whose length is not known",
         "@ 2, 3 SAY cName\n@ 1, 1 TO 3, 40",
         {"Say 2 3 -1 -1 text cName", "Single Box 1 1 3 40",
          "3: changed: the box's blank inside wipes what line 2 painted inside the frame, which @ TO leaves as it "
          "was"}},
        {"a Read between",
         "@ 2, 3 SAY \"in\"\nREAD\n@ 1, 1 TO 3, 40",
         {"Say 2 3 -1 -1 text \"in\"", "Read -1 -1 -1 -1", "Single Box 1 1 3 40",
          "4: changed: the box's blank inside wipes what line 2 painted inside the frame, which @ TO leaves as it "
          "was"}},
        {"a SetColor the frame takes its colour from",
         "@ 2, 3 SAY \"in\"\nSetColor(\"W/B\")\n@ 1, 1 TO 3, 40",
         {"Say 2 3 -1 -1 text \"in\"", "Default Color -1 -1 -1 -1 colour W/B", "Single Box 1 1 3 40",
          "4: changed: the box's blank inside wipes what line 2 painted inside the frame, which @ TO leaves as it "
          "was"}},
        {"initial values and declarations",
         "LOCAL lActive := .T., dBorn := CToD(\"01/01/93\"), cName := \"Smith\", nCount := 5\n"
         "LOCAL lOff := .F., dNone := CToD(\"  /  /  \"), cBlank := \"   \", nZero := 0\n"
         "PRIVATE cPrivate := Space(4)\ncAssigned := Space(2)\n"
         "@ 1, 1 GET lActive\n@ 2, 1 GET dBorn\n@ 3, 1 GET cName\n@ 4, 1 GET nCount\n@ 5, 1 GET lOff\n"
         "@ 6, 1 GET dNone\n@ 7, 1 GET cBlank\n@ 8, 1 GET nZero\n@ 9, 1 GET cPrivate\n@ 10, 1 GET cAssigned\n"
         "READ\nRETURN lActive",
         {"Say/Get 1 1 -1 -1 text  var lActive L 0", "Say/Get 2 1 -1 -1 text  var dBorn D 0",
          "Say/Get 3 1 -1 -1 text  var cName C 5", "Say/Get 4 1 -1 -1 text  var nCount N 10",
          "Say/Get 5 1 -1 -1 text  var lOff L 0", "Say/Get 6 1 -1 -1 text  var dNone D 0",
          "Say/Get 7 1 -1 -1 text  var cBlank C 3", "Say/Get 8 1 -1 -1 text  var nZero N 10",
          "Say/Get 9 1 -1 -1 text  var cPrivate C 4", "Say/Get 10 1 -1 -1 text  var cAssigned C 2", "Read -1 -1 -1 -1",
          "2: changed: lActive starts as .F., not .T.",
          "2: changed: dBorn starts as CToD(\"\"), not CToD(\"01/01/93\")",
          "2: changed: cName starts as Space(5), not \"Smith\"", "2: changed: nCount starts as 0, not 5",
          "4: changed: cPrivate is declared LOCAL, not PRIVATE",
          "5: changed: cAssigned is declared LOCAL; the source does not declare it",
          "17: changed: the function returns NIL, not lActive"}},
    };
    for (const KeepCase& c : cases) {
        // The statements end without RETURN, and the import still succeeds.
        const ImportResult result = importSource("FUNCTION VELKSD()\n" + c.statements + "\n", "TEST").value();
        EXPECT_EQ(withChanges(result), c.expected) << c.name;
    }
}

TEST(Import, TheRoutineThatIsNotFunctionVelksdIsAChange) {
    const std::pair<std::string, std::string> cases[] = {
        {"PROCEDURE CustEdit(nRec)\n@ 1, 1 SAY \"x\"\n",
         "1: changed: the design generates FUNCTION VELKSD(), not PROCEDURE CustEdit(nRec)"},
        {"* header\nstatic function Screen\n@ 1, 1 SAY \"x\"\n",
         "2: changed: the design generates FUNCTION VELKSD(), not STATIC FUNCTION Screen()"},
        {"@ 1, 1 SAY \"x\"\n",
         "1: changed: the design generates FUNCTION VELKSD(), not the code before the first FUNCTION or "
         "PROCEDURE"},
        {"function velksd\n@ 1, 1 SAY \"x\"\n", ""},
    };
    for (const auto& [source, change] : cases) {
        const ImportResult result = importSource(source, "TEST").value();
        std::string told;
        for (const ImportChange& c : result.changes) told += std::to_string(c.line) + ": changed: " + c.text;
        EXPECT_EQ(told, change) << source;
    }
}

TEST(Import, ReaderJoinsSplitsAndCountsLines) {
    const std::string source =
        "x := 1; @ 1, 1 SAY \"a;b\" // c\n"         // 1: two statements, a ';' in a string
        "/* two\r\nlines */ @ 2, 2 SAY aList[1]\n"  // 2-3: a subscript
        "@ 3, 3 SAY [s] + \"t\" ; && joined\n"      // 4
        "   + 'u' * 2 ** 1\n"                       // 5
        "@ 4, 4 SAY \"x\" ; @ 40, 0 SAY \"y\"\n"    // 6
        "@ 5, 5 SAY \"unclosed\n"                   // 7
        "\x1A";
    const std::vector<std::string> expected = {
        "Say 1 1 -1 -1 text \"a;b\"",
        "Say 2 2 -1 -1 text aList[1]",
        "Say 3 3 -1 -1 text [s] + \"t\" + 'u' * 2 ** 1",
        "Say 4 4 -1 -1 text \"x\"",
        "6: skipped: @ 40, 0 SAY \"y\" (row 40 outside 0..24)",
        "7: skipped: @ 5, 5 SAY \"unclosed",
    };
    EXPECT_EQ(lines(importSource(source, "X").value()), expected);
}

TEST(Import, TheFunctionItTakes) {
    const std::string source =
        "@ 0, 0 GET nOutside\r\n"
        "FUNCTION Calc(n)\r\nRETURN n * 2\r\n"
        "PROCEDURE First\r\n@ 1, 1 SAY \"first\"\r\nRETURN\r\n"
        "STATIC FUNCTION Second()\r\n@ 2, 2 SAY \"second\"\r\nRETURN NIL\r\n";
    // With no name given, the first routine that paints the screen is taken. Calc has no screen
    // statement, and the code before the first FUNCTION is passed over.
    EXPECT_EQ(importSource(source, "PROG").value().function, "First");
    // A routine named in the third argument is found regardless of case, even if it is STATIC.
    const ImportResult second = importSource(source, "PROG", "SECOND").value();
    EXPECT_EQ(second.function, "Second");
    EXPECT_EQ(lines(second), std::vector<std::string>{"Say 2 2 -1 -1 text \"second\""});
    // Giving the program name selects the code before the first routine; its GET is skipped
    // because nOutside is never declared.
    EXPECT_EQ(lines(importSource(source, "PROG", "prog").value()),
              std::vector<std::string>{"1: skipped: @ 0, 0 GET nOutside (the type of nOutside is not known)"});
    // A name that matches no routine makes the import fail.
    EXPECT_FALSE(importSource(source, "PROG", "Missing"));
    // No screen statement anywhere: the first function, with nothing in it.
    const platform::Result<ImportResult> none =
        importSource("x := 1\r\nFUNCTION A()\r\nRETURN 1\r\nFUNCTION B()\r\n", "PROG");
    EXPECT_TRUE(none);
    EXPECT_EQ(none->function, "A");
    EXPECT_TRUE(none->aQueue.empty());
}

}  // namespace
}  // namespace designio
