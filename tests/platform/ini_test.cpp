#include "platform/ini.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using Lines = std::vector<std::string>;

class IniTest : public test_support::ScratchDirTest {};

TEST(Acar2arr, DropsBlankPiecesOnly) {
    EXPECT_EQ(acar2arr("a+ b +c", "+"), (Lines{"a", " b ", "c"}));
    EXPECT_EQ(acar2arr("", "+"), Lines{});
    EXPECT_EQ(acar2arr("abc", "+"), Lines{"abc"});
    EXPECT_EQ(acar2arr("a@@b@ @", "@"), (Lines{"a", "b"}));
    EXPECT_EQ(acar2arr("+\t\r\n+x+", "+"), Lines{"x"});
    EXPECT_EQ(acar2arr("a+-b", "+-"), (Lines{"a", "-b"}));  // one character skipped after a match
}

TEST(IniParse, EntriesSplitAtFirstEqualsAndHash) {
    IniStore s = iniparse("[VELKSD]\r\nDEFAULTFILE=DEMO#last design\r\nTIMESCREENSAVER = 30\r\n", "VELKSD");
    EXPECT_EQ(s.keys, (Lines{"DEFAULTFILE", "TIMESCREENSAVER "}));
    EXPECT_EQ(s.values, (Lines{"DEMO", " 30"}));
    EXPECT_EQ(s.comments, (Lines{"last design", ""}));
    Ini ini = s;
    EXPECT_EQ(inisearch(ini, "timescreensaver"), platform::Value("30"));
    EXPECT_EQ(inisearch(ini, " DefaultFile "), platform::Value("DEMO"));

    // '# note' is an entry; an "=" after the first "#" belongs to the comment;
    // a line without "=" is all value.
    s = iniparse("[S]\r\n# note\r\na#b=c\r\nLONE\r\n=#\r\n", "S");
    EXPECT_EQ(s.keys, (Lines{"", "", "", ""}));
    EXPECT_EQ(s.values, (Lines{"", "a", "LONE", ""}));
    EXPECT_EQ(s.comments, (Lines{" note", "b=c", "", ""}));
    EXPECT_EQ(initext(s, "S"), "[S]\r\n=# note\r\n=a#b=c\r\n=LONE#\r\n=#\r\n\x1A");
}

TEST(IniParse, SectionHeaderAndEndMarker) {
    const std::string body = "A=1\r\n#[OLD]\r\nB=2\r\n";
    EXPECT_EQ(iniparse("[velksd]\r\n" + body, "VELKSD"), IniStore{});     // header must be upper case
    EXPECT_EQ(iniparse("[VELKSD] any text\r\n" + body, "velksd").keys, Lines{"A"});  // prefix; name upper-cased
    EXPECT_EQ(iniparse("[X]\r\n# comment\r\nA=1\r\n", "X").keys, (Lines{"", "A"}));
    EXPECT_EQ(iniparse("  [VELKSD]\r\nA=1\r\n", "VELKSD"), IniStore{});  // not trimmed
    // A line feed alone ends a line as CR LF does, also mixed in one file.
    EXPECT_EQ(iniparse("[VELKSD]\nA=1\nB=2\n", "VELKSD").keys, (Lines{"A", "B"}));
    EXPECT_EQ(iniparse("[VELKSD]\r\nA=1\nB=2#c\r\n", "VELKSD").comments, (Lines{"", "c"}));
    // Tabs are four blanks; 0x8D 0x0A is a blank; "@" splits; blank lines
    // vanish; a carriage return alone is a character.
    IniStore s = iniparse("[S]\r\n\tK=v\x8D\nw\r\n   \r\nX=a@Y=b\r\nC=x\ry\nz", "S");
    EXPECT_EQ(s.keys, (Lines{"    K", "X", "Y", "C", ""}));
    EXPECT_EQ(s.values, (Lines{"v w", "a", "b", "x\ry", "z"}));
}

TEST(IniSave, PadsToTheOldWidthAndNeverAdds) {
    Ini ini = iniparse("[S]\r\nDEFAULTFILE=noname\r\nA=abc\r\nB= noname\r\n", "S");
    inisave(ini, "DEFAULTFILE", "test");
    inisave(ini, "A", "abc");
    inisave(ini, "B", "noname");
    EXPECT_EQ(ini->values, (Lines{" test ", " abc", " noname"}));
    inisave(ini, "defaultfile", "x");  // the key argument is not upper-cased
    inisave(ini, "MISSING", "x");
    EXPECT_EQ(ini->values[0], " test ");
    EXPECT_EQ(ini->keys.size(), 3u);
    inisave(ini, " DEFAULTFILE ", "a much longer name");
    EXPECT_EQ(ini->values[0], " a much longer name");

    Ini none;
    inisave(none, "A", "x");
    EXPECT_FALSE(none);
    EXPECT_EQ(inisearch(none, "A", platform::Value(42)), platform::Value(42));
    EXPECT_EQ(inisearch(ini, "MISSING"), platform::Value());
    EXPECT_EQ(inisearchText(ini, "MISSING", "dflt"), "dflt");
}

TEST_F(IniTest, RoundTripThroughTheFile) {
    pc::Dos dos(dir_);
    Files files(dos);
    put("velksd.ini",
        "[VELKSD]\r\nDEFAULTFILE=noname\r\nTIMESCREENSAVER=60\r\nALLOWSOUND=YES\r\nINDENT=3\r\n"
        "CABFILE=cab.txt\r\nLOCALGETLIST=YES\r\n");
    Ini ini = iniload(files, "velksd.ini", "VELKSD");
    ASSERT_TRUE(ini);
    inisave(ini, "DEFAULTFILE", "SCREEN");
    ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    EXPECT_EQ(get("velksd.ini"),
              "[VELKSD]\r\nDEFAULTFILE= SCREEN#\r\nTIMESCREENSAVER=60#\r\nALLOWSOUND=YES#\r\nINDENT=3#\r\n"
              "CABFILE=cab.txt#\r\nLOCALGETLIST=YES#\r\n\x1A");
    EXPECT_EQ(iniload(files, "VELKSD.INI", "VELKSD"), ini);
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "velksd.ini");  // no temporary left

    // Values holding "@" or "#" come back changed.
    ini = iniparse("[K]\r\nKEY=abcd\r\nK2=abcd\r\n", "K");
    inisave(ini, "KEY", "a@b");
    inisave(ini, "K2", "x#y");
    ASSERT_TRUE(iniwrite(files, ini, "k.ini", "K"));
    EXPECT_EQ(get("k.ini"), "[K]\r\nKEY= a@b#\r\nK2= x#y#\r\n\x1A");
    Ini back = iniload(files, "k.ini", "K");
    EXPECT_EQ(back->keys, (Lines{"KEY", "", "K2"}));
    EXPECT_EQ(back->values, (Lines{" a", "b", " x"}));
    EXPECT_EQ(back->comments, (Lines{"", "", "y#"}));
}

TEST_F(IniTest, CommentLinesHoldingEqualsDoNotGrow) {
    pc::Dos dos(dir_);
    Files files(dos);
    put("velksd.ini", "[VELKSD]\r\n# INDENT=3 is the default\r\nINDENT=3 # spaces=blanks\r\nx#a=b=c\r\n");
    const std::string settled =
        "[VELKSD]\r\n=# INDENT=3 is the default\r\nINDENT=3 # spaces=blanks\r\n=x#a=b=c\r\n\x1A";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Ini ini = iniload(files, "velksd.ini", "VELKSD");
        ASSERT_TRUE(ini);
        EXPECT_EQ(ini->keys, (Lines{"", "INDENT", ""}));
        EXPECT_EQ(ini->values, (Lines{"", "3 ", "x"}));
        EXPECT_EQ(ini->comments, (Lines{" INDENT=3 is the default", " spaces=blanks", "a=b=c"}));
        EXPECT_EQ(inisearch(ini, "INDENT"), platform::Value("3"));
        ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
        EXPECT_EQ(get("velksd.ini"), settled);
    }
}

TEST_F(IniTest, FileNamesMissingFilesAndSections) {
    pc::Dos dos(dir_);
    Files files(dos);
    EXPECT_EQ(iniFileName("CONFIG"), "CONFIG.Ini");
    EXPECT_EQ(iniFileName("..\\CONFIG"), "..\\CONFIG");
    EXPECT_EQ(iniFileName("a.b\\CONFIG"), "a.b\\CONFIG");

    EXPECT_FALSE(iniload(files, "velksd.ini", "VELKSD"));
    put("CONFIG.Ini", "[VELKSD]\r\nA=1\r\n");
    EXPECT_EQ(iniload(files, "CONFIG", "VELKSD")->values, Lines{"1"});

    Ini empty = iniload(files, "CONFIG", "OTHER");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, IniStore{});
    ASSERT_TRUE(iniwrite(files, empty, "out", "Velksd"));
    EXPECT_EQ(get("out.Ini"), "[Velksd]\r\n\x1A");
    EXPECT_EQ(*iniload(files, "out", "Velksd"), IniStore{});  // the mixed-case header is never found

    // No store: nothing is written.
    EXPECT_TRUE(iniwrite(files, std::nullopt, "none.ini", "VELKSD"));
    EXPECT_FALSE(fs::exists(dir_ / "none.ini"));

    // Only the first 65,516 bytes are read.
    put("big.ini", "[S]\r\n" + std::string(65509, 'x') + "\r\nA=1\r\n");
    EXPECT_EQ(iniload(files, "big.ini", "S")->keys, Lines{""});
}

TEST_F(IniTest, AFailedWriteKeepsTheOldFile) {
    pc::Dos dos(dir_);
    Files files(dos);
    const std::string old = "[VELKSD]\r\nDEFAULTFILE=old\r\n";
    put("velksd.ini", old);
    Ini ini = iniload(files, "velksd.ini", "VELKSD");
    inisave(ini, "DEFAULTFILE", "a name longer than the disk has room for");
    {
        test_support::FullDisk full(40);
        EXPECT_FALSE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    }
    EXPECT_EQ(get("velksd.ini"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // temporary removed

    EXPECT_FALSE(iniwrite(files, ini, "nodir\\velksd.ini", "VELKSD"));
    fs::create_directory(dir_ / "dir.ini");
    EXPECT_FALSE(iniwrite(files, ini, "dir.ini", "VELKSD"));
}

}  // namespace
}  // namespace platform
