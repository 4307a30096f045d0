/*
 * Tests code generation by comparing generated text byte for byte with expected strings. Small
 * helpers parse a [VELKSD] config, run generateCode with settings taken from it, and cut the
 * result into body, declarations or statements, so each test checks only the part it cares about.
 * Later tests read the header file through codeSettings, apply the encoding and line-end keys,
 * make Harbour frames that import back to the same code, and name functions when several designs
 * share one source.
 */
#include "designio/codegen.h"

#include <gtest/gtest.h>

#include "designio/config.h"
#include "designio/designfile.h"
#include "designio/importer.h"
#include "designio/program.h"
#include "fixtures.h"
#include "platform/codepage.h"

namespace designio {
namespace {

using test::kExampleCode;
using test::pad;

// Puts the section line first so callers pass key lines alone; config("") gives a section with no
// keys, so every key takes its default, as the empty LocalGetList and Indent cases expect.
platform::Ini config(const std::string& lines) { return platform::iniparse("[VELKSD]\r\n" + lines, "VELKSD"); }

// The settings come only from the config's indent and LOCAL GetList choices plus an optional
// header; a default Ini (std::nullopt) stands for no config, so both take their defaults.
std::string generated(const EntityQueue& q, const platform::Ini& ini = std::nullopt, std::string_view header = {}) {
    return generateCode(q, CodeSettings{indent(ini), localGetList(ini), std::string(header)});
}

// The declarations and statements between the function head and the trailer.
std::string body(const EntityQueue& q, const platform::Ini& ini = std::nullopt) {
    // The frame is fixed text, so its two sizes locate the body: the empty queue's 35 bytes are 21
    // of head plus 14 of trailer, leaving an empty body.
    std::string text = generated(q, ini);
    const std::string head = "FUNCTION VELKSD()\r\n\r\n", tail = "\r\nRETURN NIL\r\n";
    EXPECT_TRUE(text.starts_with(head) && text.ends_with(tail)) << text;
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// The declarations alone (the statements are indented by three blanks).
std::string declarations(const EntityQueue& q) {
    std::string text = body(q);
    // find stops at the CR LF just before the first line indented by three blanks, and +2 keeps
    // that line end, so a blank line after the declarations, as follows nIndSD, stays in the
    // result.
    return text.substr(0, text.find("\r\n   ") + 2);
}

// The statements alone: the body without its declaration lines.
std::string statements(const EntityQueue& q, const platform::Ini& ini) {
    // Unlike declarations, this does not depend on the indent, so it also works with INDENT=0, as
    // StatementShapes needs.
    std::string text = body(q, ini);
    while (text.starts_with("LOCAL ") || text.starts_with("MEMVAR ")) text.erase(0, text.find("\r\n") + 2);
    // Only one blank separator line is removed; any further blank line belongs to the statements.
    if (text.starts_with("\r\n")) text.erase(0, 2);
    return text;
}

// Prompt "T" at row 1, column 2, with no colour, the name padded to its 20-byte field, an empty
// 20-byte picture, and empty 120-byte WHEN and VALID fields; size is the width used for SPACE in
// character and memo declarations.
Entity sayGet(std::string_view var, std::string_view type = "C", long size = 10) {
    return makeSayGet(1, 2, "\"T\"", "T", "", pad(var, 20), type, pad("", 20), pad("", 120), pad("", 120), size);
}

// Entities are appended in list order, so their queue positions follow the initializer.
EntityQueue queueOf(std::initializer_list<Entity> entities) {
    EntityQueue q;
    for (const Entity& e : entities) q.append(e);
    return q;
}

// The size check gives a short message first when only the length of the 583-byte fixture differs.
TEST(Codegen, WorkedExampleByteForByte) {
    std::string text = generated(test::exampleDesign());
    EXPECT_EQ(text.size(), 583u);
    EXPECT_EQ(text, kExampleCode);
}

TEST(Codegen, DeclarationsFollowTheSayGetsAndVerticalLines) {
    // An empty queue declares nothing, not even GetList.
    EXPECT_EQ(generated(EntityQueue{}), "FUNCTION VELKSD()\r\n\r\n\r\nRETURN NIL\r\n");  // 35 bytes
    // A vertical line alone declares only its loop counter and no GetList, because there is no
    // Get; it draws one SAY per row from y1 to y2 inside a FOR loop.
    EXPECT_EQ(body(queueOf({makeVerticalLine(1, 2, 3, "")})),
              "LOCAL nIndSD  := 0\r\n\r\n"
              "   FOR nIndSD :=  1 TO  3\r\n     @ nIndSD,  2 SAY \"\xB3\"\r\n   NEXT nIndSD\r\n");
    // The GET clause continues the SAY statement after a semicolon and is aligned under it on the
    // next line.
    EXPECT_EQ(body(queueOf({sayGet("cName"), makeRead()})),
              "LOCAL cName   := SPACE ( 10 )\r\nLOCAL GetList := {}\r\n"
              "   @  1,  2 SAY \"T\" ;\r\n            GET cName\r\n   READ\r\n");
    // A 13-character name widens every declaration.
    EXPECT_EQ(declarations(queueOf({sayGet("cCustomerName", "N"), makeVerticalLine(0, 0, 0, "")})),
              "LOCAL cCustomerName := 0\r\nLOCAL GetList       := {}\r\nLOCAL nIndSD        := 0\r\n\r\n");
    // A name typed with leading blanks is declared as the GET clause names it,
    // never cut to a different variable.
    EXPECT_EQ(body(queueOf({sayGet("  cLongName")})),
              "LOCAL cLongName := SPACE ( 10 )\r\nLOCAL GetList   := {}\r\n"
              "   @  1,  2 SAY \"T\" ;\r\n            GET cLongName\r\n");
    // One line per name (in any case), from its first Say/Get; every type's initial value.
    EXPECT_EQ(declarations(queueOf({sayGet("a", "C", 5), sayGet("A", "N"), sayGet("m", "M", 100), sayGet("d", "D"),
                                    sayGet("l", "L"), sayGet("n", "N"), sayGet("x", "X"), sayGet("b", " ")})),
              "LOCAL a       := SPACE (  5 )\r\nLOCAL m       := SPACE ( 100 )\r\nLOCAL d       := cTod( \"\" )\r\n"
              "LOCAL l       := .F.\r\nLOCAL n       := 0\r\nLOCAL x       := \r\nLOCAL b       := \r\n"
              "LOCAL GetList := {}\r\n");
}

// Only YES, trimmed and in any case, keeps GetList LOCAL, and an absent key counts as YES; an
// empty value or any other word, even YESS, gives MEMVAR.
TEST(Codegen, LocalGetListSetting) {
    const std::pair<const char*, const char*> cases[] = {
        {"LOCALGETLIST=yes\r\n", "LOCAL GetList := {}\r\n"},
        {"LOCALGETLIST= Yes \r\n", "LOCAL GetList := {}\r\n"},
        {"", "LOCAL GetList := {}\r\n"},  // absent: YES
        {"LOCALGETLIST=NO\r\n", "MEMVAR GetList\r\n"},
        {"LOCALGETLIST=YESS\r\n", "MEMVAR GetList\r\n"},
        {"LOCALGETLIST=\r\n", "MEMVAR GetList\r\n"},
    };
    for (const auto& [setting, line] : cases) {
        std::string text = body(queueOf({sayGet("cA")}), config(setting));
        // Everything before the first statement must be exactly the variable's line followed by
        // the GetList line.
        EXPECT_EQ(text.substr(0, text.find("   @")), "LOCAL cA      := SPACE ( 10 )\r\n" + std::string(line))
            << setting;
    }
}

// Zero, a non-number and a negative value all give no indent, blanks around the value are ignored,
// and an absent key gives three.
TEST(Codegen, IndentSetting) {
    const EntityQueue q = queueOf({sayGet("cA"), makeRead()});
    const std::pair<const char*, int> cases[] = {
        {"INDENT=0\r\n", 0}, {"INDENT=abc\r\n", 0}, {"INDENT=-2\r\n", 0},
        {"INDENT=8\r\n", 8}, {"INDENT= 2 \r\n", 2}, {"", 3},
    };
    for (const auto& [setting, n] : cases) {
        std::string in(size_t(n), ' ');
        // The indent prefixes each statement line, and the GET continuation keeps its nine extra
        // blanks after it: with the default of three, GET starts at column 12.
        EXPECT_EQ(body(q, config(setting)), "LOCAL cA      := SPACE ( 10 )\r\nLOCAL GetList := {}\r\n" + in +
                                                "@  1,  2 SAY \"T\" ;\r\n" + in + "         GET cA\r\n" + in +
                                                "READ\r\n")
            << setting;
    }
}

// Each entity's statements with INDENT=0. A COLOR clause appears only for a non-blank colour, and
// text, colour, picture and WHEN are trimmed. A horizontal line from column 10 to 10 gets
// Replicate( ..., 1 ), which is x2 - x1 + 1. A blank default colour still writes SetColor with no
// argument, and None or an unknown kind such as 12 writes nothing.
TEST(Codegen, StatementShapes) {
    // The blanks around the text, colour, picture and WHEN values check trimming; the VALID value
    // has none.
    const Entity withClauses = makeSayGet(3, 4, " \"T\" ", "T", " W/B ", pad("cV", 20), "C", pad(" 999", 20),
                                          pad(" .T.", 120), pad("cV > 0", 120), 3);
    // With picture and VALID empty, only WHEN follows GET, and the last clause ends the statement
    // without a semicolon.
    const Entity whenOnly =
        makeSayGet(3, 4, "\"T\"", "T", "", pad("cV", 20), "N", pad("", 20), pad("lOk", 120), pad("", 120), 0);
    const std::pair<Entity, const char*> cases[] = {
        {makeRectangle(EntityKind::SingleBox, 0, 0, 24, 79, "  "),
         "@  0,  0, 24, 79 BOX \"\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 \"\r\n"},
        {makeRectangle(EntityKind::Scroll, 1, 2, 3, 4, "N/W"), "@  1,  2,  3,  4 BOX \"         \" COLOR \"N/W\"\r\n"},
        {makeHorizontalLine(5, 10, 10, "GR+/B"), "@  5, 10 SAY Replicate( \"\xC4\",  1 ) COLOR \"GR+/B\"\r\n"},
        {makeSay(0, 0, "\"a\"+\"b\"", "ab", ""), "@  0,  0 SAY \"a\"+\"b\"\r\n"},
        // Placeholders are the template's only: a text's own reach the code as they are.
        {makeSay(1, 1, "\"%1 %2 %4\"", "", "W/B"), "@  1,  1 SAY \"%1 %2 %4\" COLOR \"W/B\"\r\n"},
        {makeSay(1, 1, "\"Discount 10%4\"", "", ""), "@  1,  1 SAY \"Discount 10%4\"\r\n"},
        {makeDefaultColor("   "), "SetColor (  )\r\n"},
        {makeDefaultColor(" R/W "), "SetColor ( \"R/W\" )\r\n"},
        {makeRead(), "READ\r\n"},
        {makePlaceholder(EntityKind::Say), "@  0,  0 SAY \r\n"},
        {makePlaceholder(EntityKind::None), ""},
        {Entity(EntityKind(12), 1, 1, 1, 1), ""},
        {withClauses,
         "@  3,  4 SAY \"T\" COLOR \"W/B\" ;\r\n"
         "         GET cV ;\r\n"
         "         PICTURE \"999\" ;\r\n"
         "         WHEN    .T. ;\r\n"
         "         VALID   cV > 0\r\n"},
        {whenOnly, "@  3,  4 SAY \"T\" ;\r\n         GET cV ;\r\n         WHEN    lOk\r\n"},
    };
    // The entity's queueLine text labels a failing case.
    for (const auto& [entity, expected] : cases)
        EXPECT_EQ(statements(queueOf({entity}), config("INDENT=0\r\n")), expected) << queueLine(entity);
}

// The header goes before the FUNCTION line as given, and no line end is added when it lacks one.
TEST(Codegen, HeaderFileComesFirst) {
    const EntityQueue empty;
    EXPECT_EQ(generated(empty, std::nullopt, "* header\r\n"),
              "* header\r\nFUNCTION VELKSD()\r\n\r\n\r\nRETURN NIL\r\n");
    EXPECT_EQ(generated(empty, std::nullopt, "* no line end").substr(0, 30), "* no line endFUNCTION VELKSD()");
}

class CodeSettingsTest : public test::ScratchDir {};

// Without a CABFILE key the header is read from cab.txt, and the file's trailing 0x1A byte never
// reaches the code.
TEST_F(CodeSettingsTest, TheHeaderIsTheFileNamedByCabfile) {
    put("cab.txt", "* made by VELK.SD\r\n\x1A");
    const EntityQueue design = test::exampleDesign();
    EXPECT_EQ(generateCode(design, codeSettings(std::nullopt, files())), "* made by VELK.SD\r\n" + kExampleCode);

    // Relative to the current directory; a missing file gives no header.
    put("head.inc", "* other\r\n");
    // Blanks around the CABFILE value are trimmed before the name is used.
    EXPECT_EQ(generateCode(design, codeSettings(config("CABFILE = head.inc \r\n"), files())),
              "* other\r\n" + kExampleCode);
    EXPECT_EQ(generateCode(design, codeSettings(config("CABFILE=missing.txt\r\n"), files())), kExampleCode);

    // Lines ended with LF alone get the code's CR LF; a lone CR stays a byte.
    put("unix.inc", "* one\n* two\r\n* x\ry\n");
    // codeSettings fixes line ends as it reads the header: LF becomes CR LF, an existing CR LF is
    // not doubled, and a lone CR is kept.
    EXPECT_EQ(codeSettings(config("CABFILE=unix.inc\n"), files()).header, "* one\r\n* two\r\n* x\ry\r\n");
}

// In UTF-8 a code page 437 header is recoded with the code, a UTF-8 one kept;
// LF line ends hold for the header too.
TEST_F(CodeSettingsTest, TheHeaderTakesTheCodesEncodingAndLineEnds) {
    // One row from column 0 to column 1, so Replicate gets a count of 2.
    const EntityQueue design = queueOf({makeHorizontalLine(1, 0, 1, "")});
    const std::string body = "FUNCTION VELKSD()\n\n   @  1,  0 SAY Replicate( \"\u2500\",  2 )\n\nRETURN NIL\n";
    put("cp437.txt", "* \xC4 caf\x82\n");
    put("utf8.txt", "* \u2500 caf\u00E9\r\n");
    // Both headers must come out as the same UTF-8 text ending in LF; the UTF-8 file's CR LF is
    // turned into LF too.
    for (const char* header : {"CABFILE=cp437.txt\r\n", "CABFILE=utf8.txt\r\n"}) {
        const CodeSettings settings =
            codeSettings(config(std::string(header) + "ENCODING=UTF8\r\nLINEEND=LF\r\n"), files());
        EXPECT_EQ(generateCode(design, settings), "* \u2500 caf\u00E9\n" + body) << header;
    }
    // Code page 437 code copies the header as it is, as before.
    const CodeSettings plain = codeSettings(config("CABFILE=utf8.txt\r\nLINEEND=LF\r\n"), files());
    // Even unconverted, the header takes LINEEND=LF: its 12 bytes are 2, then 3 for the first
    // character, then 4 for " caf", 2 for the accented letter and 1 for LF.
    EXPECT_EQ(generateCode(design, plain).substr(0, 12), "* \u2500 caf\u00E9\n");
}

}  // namespace
// With these Harbour settings the code has LF line ends, includes box.ch right after the header,
// is named CUSTEDIT and writes frames as named constants. Converted back to code page 437 and
// imported, it must give a queue that generates the same code, with nothing skipped.
TEST(Codegen, HarbourFramesComeBackThroughImport) {
    CodeSettings harbour{"   ", true, "* header\r\n", true, true, true, "CUSTEDIT"};
    const std::string code = generateCode(test::exampleDesign(), harbour);
    EXPECT_TRUE(code.starts_with("* header\n#include \"box.ch\"\n\nFUNCTION CUSTEDIT()\n\n")) << code;
    EXPECT_NE(code.find("@  2,  5, 10, 60 BOX HB_B_DOUBLE_UNI + \" \" COLOR \"W+/B\"\n"), std::string::npos) << code;
    // A frame made only of blanks stays a plain string literal.
    EXPECT_NE(code.find("@ 12,  0, 20, 79 BOX \"         \"\n"), std::string::npos) << "blanks need no conversion";
    // A frame of nine 0xB0 bytes is wrapped in hb_UTF8ToStrBox, with its bytes unchanged inside
    // the quotes.
    EXPECT_EQ(frameClause(std::string(9, '\xB0'), PrintSettings::Frames::Harbour),
              "hb_UTF8ToStrBox( \"" + std::string(9, '\xB0') + "\" )");

    // The generated code is UTF-8, so it is converted back to code page 437 before importSource
    // reads it; the conversion returns no value on failure.
    const std::optional<platform::Cp437Text> source = platform::utf8TextToCp437(code);
    ASSERT_TRUE(source);
    const ImportResult back = importSource(source->text, "CUSTEDIT").value();
    EXPECT_TRUE(back.skips.empty());
    EXPECT_EQ(generateCode(back.aQueue, harbour), code);
}

// An empty name gives VELKSD. The word file takes the name from the file name before its first
// dot, in upper case. Any other name is kept as typed.
TEST(Codegen, FunctionNamesAndSeveralDesignsInOneSource) {
    EXPECT_EQ(functionNameFor("", "SCREEN.PRF"), "VELKSD");
    EXPECT_EQ(functionNameFor("file", "dir/custedit.screen.prf"), "CUSTEDIT");
    EXPECT_EQ(functionNameFor("CustEdit", "SCREEN.PRF"), "CustEdit");
    EXPECT_EQ(functionNameFault("CustEdit"), NameFault::None);
    // CustomerEdit, at twelve characters, is too long, and a name that starts with a digit is not
    // an identifier.
    EXPECT_EQ(functionNameFault("CustomerEdit"), NameFault::TooLong);
    EXPECT_EQ(functionNameFault("2ND"), NameFault::NotIdentifier);
    // The names match case-insensitively on their first ten characters, where CustomerEditA and
    // CUSTOMERED agree; CustEdit and CustEdit2 already differ within them.
    EXPECT_TRUE(sameFunction("CustomerEditA", "CUSTOMERED"));
    EXPECT_FALSE(sameFunction("CustEdit", "CustEdit2"));

    const EntityQueue one = test::exampleDesign();
    EntityQueue two;
    two.append(makeRead());
    // Each design is generated as its own function, in the order given.
    const std::string code =
        generateCode({{&one, "ONE"}, {&two, "TWO"}}, CodeSettings{"   ", true, "* header\r\n", false, false});
    EXPECT_EQ(code.find("* header"), 0u);
    EXPECT_EQ(code.find("* header", 1), std::string::npos) << "the header once";
    const size_t second = code.find("RETURN NIL\r\n\r\nFUNCTION TWO()\r\n\r\n   READ\r\n\r\nRETURN NIL\r\n");
    EXPECT_NE(second, std::string::npos) << code;
    // FUNCTION ONE() starts at byte 10, right after the 10-byte header, so nothing comes between
    // the header and the first function.
    EXPECT_EQ(code.find("FUNCTION ONE()"), 10u);
}

}  // namespace designio
