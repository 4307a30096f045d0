/*
 * Checks the INI module from end to end. acar2arr splits text. iniparse turns one section into an
 * IniStore of parallel keys, values and comments. inisearch and inisearchText look entries up.
 * inisave changes values in memory and records their indices in changed. initext prints a store,
 * and iniload and iniwrite go through Files over a pc::Dos rooted at the scratch directory. The
 * file tests call iniload, then inisave, then iniwrite, which merges only the changed values into
 * the file as it stands on disk at that moment; an Ini with no store makes saving and writing do
 * nothing.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Gives the file tests dir_ and the put and get helpers that write and read a file there.
class IniTest : public test_support::ScratchDirTest {};

// Pieces between delimiters keep their blanks; only empty pieces and pieces of nothing but blanks,
// tabs, CR or LF are dropped, as the second, fourth and fifth cases show.
TEST(Acar2arr, DropsBlankPiecesOnly) {
    EXPECT_EQ(acar2arr("a+ b +c", "+"), (Lines{"a", " b ", "c"}));
    EXPECT_EQ(acar2arr("", "+"), Lines{});
    EXPECT_EQ(acar2arr("abc", "+"), Lines{"abc"});
    EXPECT_EQ(acar2arr("a@@b@ @", "@"), (Lines{"a", "b"}));
    EXPECT_EQ(acar2arr("+\t\r\n+x+", "+"), Lines{"x"});
    EXPECT_EQ(acar2arr("a+-b", "+-"), (Lines{"a", "-b"}));  // one character skipped after a match
}

// Keys and values split at the first '=' and the comment at the first '#', all kept untrimmed:
// 'TIMESCREENSAVER = 30' gives the key 'TIMESCREENSAVER ' and the value ' 30'.
TEST(IniParse, EntriesSplitAtFirstEqualsAndHash) {
    IniStore s = iniparse("[VELKSD]\r\nDEFAULTFILE=DEMO#last design\r\nTIMESCREENSAVER = 30\r\n", "VELKSD");
    EXPECT_EQ(s.keys, (Lines{"DEFAULTFILE", "TIMESCREENSAVER "}));
    EXPECT_EQ(s.values, (Lines{"DEMO", " 30"}));
    EXPECT_EQ(s.comments, (Lines{"last design", ""}));
    Ini ini = s;
    // inisearch trims and ignores case, so 'timescreensaver' finds 'TIMESCREENSAVER ' and '
    // DefaultFile ' finds DEFAULTFILE, and the value comes back trimmed as '30'.
    EXPECT_EQ(inisearch(ini, "timescreensaver"), platform::Value("30"));
    EXPECT_EQ(inisearch(ini, " DefaultFile "), platform::Value("DEMO"));

    // '# note' is an entry; an "=" after the first "#" belongs to the comment;
    // a line without "=" is all value.
    s = iniparse("[S]\r\n# note\r\na#b=c\r\nLONE\r\n=#\r\n", "S");
    EXPECT_EQ(s.keys, (Lines{"", "", "", ""}));
    EXPECT_EQ(s.values, (Lines{"", "a", "LONE", ""}));
    EXPECT_EQ(s.comments, (Lines{" note", "b=c", "", ""}));
    // initext prints the header, then each entry as key, '=', value, '#', comment and CR LF,
    // writing the '#' even for an empty comment, and ends with 0x1A.
    EXPECT_EQ(initext(s, "S"), "[S]\r\n=# note\r\n=a#b=c\r\n=LONE#\r\n=#\r\n\x1A");
}

TEST(IniParse, SectionHeaderAndEndMarker) {
    // The '#[OLD]' line ends the section, so where the header matches only A is kept.
    const std::string body = "A=1\r\n#[OLD]\r\nB=2\r\n";
    EXPECT_EQ(iniparse("[velksd]\r\n" + body, "VELKSD"), IniStore{});                // header must be upper case
    EXPECT_EQ(iniparse("[VELKSD] any text\r\n" + body, "velksd").keys, Lines{"A"});  // prefix; name upper-cased
    EXPECT_EQ(iniparse("[X]\r\n# comment\r\nA=1\r\n", "X").keys, (Lines{"", "A"}));
    EXPECT_EQ(iniparse("  [VELKSD]\r\nA=1\r\n", "VELKSD"), IniStore{});  // not trimmed
    // A line feed alone ends a line as CR LF does, also mixed in one file.
    EXPECT_EQ(iniparse("[VELKSD]\nA=1\nB=2\n", "VELKSD").keys, (Lines{"A", "B"}));
    // The comment stops at the line end in either form: 'B=2#c' before CR LF gives the comment 'c'
    // with no CR.
    EXPECT_EQ(iniparse("[VELKSD]\r\nA=1\nB=2#c\r\n", "VELKSD").comments, (Lines{"", "c"}));
    // Tabs are four blanks; 0x8D 0x0A is a blank; "@" is a character; blank
    // lines vanish; a carriage return alone is a character.
    IniStore s = iniparse("[S]\r\n\tK=v\x8D\nw\r\n   \r\nX=a@Y=b\r\nC=x\ry\nz", "S");
    // The tab makes the key four blanks and K, the blank line gives no entry, the CR stays inside
    // 'x\ry', and 'z' with no line end is still an entry with an empty key.
    EXPECT_EQ(s.keys, (Lines{"    K", "X", "C", ""}));
    EXPECT_EQ(s.values, (Lines{"v w", "a@Y=b", "x\ry", "z"}));
    // A section after it ends it.
    s = iniparse("[VELKSD]\r\nA=1\r\n[OTHERTOOL]\r\nB=2\r\n", "VELKSD");
    EXPECT_EQ(s.keys, Lines{"A"});
    // Leading blanks keep a header from being found, as shown above, but not from ending the
    // section.
    EXPECT_EQ(iniparse("[VELKSD]\r\nA=1\r\n  [OTHER]\r\nB=2\r\n", "VELKSD").keys, Lines{"A"});
}

TEST(IniSave, PadsToTheOldWidthAndNeverAdds) {
    Ini ini = iniparse("[S]\r\nDEFAULTFILE=noname\r\nA=abc\r\nB= noname\r\n", "S");
    // The old value 'noname' is six characters wide, so 'test' is written with a leading blank and
    // padded to six: ' test '.
    inisave(ini, "DEFAULTFILE", "test");
    inisave(ini, "A", "abc");  // the same value, blanks aside: no change
    // ' noname' equals 'noname' once trimmed, so this is no change and index 2 stays out of
    // changed.
    inisave(ini, "B", "noname");
    EXPECT_EQ(ini->values, (Lines{" test ", "abc", " noname"}));
    EXPECT_EQ(ini->changed, std::vector<size_t>{0});
    inisave(ini, "defaultfile", "x");  // the key argument is not upper-cased
    inisave(ini, "MISSING", "x");
    EXPECT_EQ(ini->values[0], " test ");
    EXPECT_EQ(ini->keys.size(), 3u);
    // The key argument is trimmed, so this finds entry 0; a longer value is not cut, only given
    // its leading blank.
    inisave(ini, " DEFAULTFILE ", "a much longer name");
    EXPECT_EQ(ini->values[0], " a much longer name");
    // A second change to the same entry does not list its index twice.
    EXPECT_EQ(ini->changed, std::vector<size_t>{0});

    // "#" would start a comment, a line end a line: refused, nothing changed.
    using std::string_view;
    for (string_view bad :
         {string_view("a#b"), string_view("a\r\nB=1"), string_view("a\0b", 3), string_view("a\x1A")}) {
        // Each of '#', CR LF, NUL and 0x1A is refused: inisave returns false and the old value
        // stays.
        EXPECT_FALSE(inisave(ini, "A", bad));
        EXPECT_EQ(ini->values[1], "abc");
    }

    // An Ini with no store: inisave does not create one, and lookups give the default passed in,
    // or an empty Value when none is passed.
    Ini none;
    inisave(none, "A", "x");
    EXPECT_FALSE(none);
    EXPECT_EQ(inisearch(none, "A", platform::Value(42)), platform::Value(42));
    EXPECT_EQ(inisearch(ini, "MISSING"), platform::Value());
    EXPECT_EQ(inisearchText(ini, "MISSING", "dflt"), "dflt");
}

TEST_F(IniTest, OnlyTheChangedValueIsWrittenIntoTheFileAsItIsNow) {
    pc::Dos dos(dir_);
    Files files(dos);
    const std::string rest = "TIMESCREENSAVER=60 # seconds\r\n# INDENT=3 is the default\r\nINDENT=3\r\n";
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname#last\r\n" + rest);
    // iniload gives a Result whose value is the Ini; the file exists, so the Ini holds a store.
    Ini ini = iniload(files, "velksd.ini", "VELKSD").value();
    ASSERT_TRUE(ini);
    ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));  // nothing changed: nothing written
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=noname#last\r\n" + rest);

    // Meanwhile another program adds a key, a section and a comment.
    const std::string other = "[OTHERTOOL]\r\nPATH=C:\\TOOLS#x\r\n";
    // The disk now differs from what was loaded: a line before the header, a new key, another
    // section and a 0x1A end.
    put("velksd.ini", "; mine\r\n[VELKSD]\r\nDEFAULTFILE=noname#last\r\n" + rest + "ADDED=1\r\n" + other + "\x1A");
    inisave(ini, "DEFAULTFILE", "S@V2=3");
    ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    // Only DEFAULTFILE's value is replaced; ' S@V2=3' is longer than 'noname' and goes in
    // unpadded, while every other byte the other program wrote stays.
    EXPECT_EQ(get("velksd.ini"),
              "; mine\r\n[VELKSD]\r\nDEFAULTFILE= S@V2=3#last\r\n" + rest + "ADDED=1\r\n" + other + "\x1A");
    const Ini back = iniload(files, "velksd.ini", "VELKSD").value();
    EXPECT_EQ(inisearchText(back, "DEFAULTFILE", ""), "S@V2=3");
    EXPECT_EQ(inisearchText(back, "ADDED", ""), "1");
    EXPECT_EQ(inisearchText(back, "PATH", "none"), "none");
    EXPECT_EQ(inisearchText(iniload(files, "velksd.ini", "OTHERTOOL").value(), "PATH", ""), "C:\\TOOLS");
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "velksd.ini");  // no temporary left

    // A shorter value is padded to the width on disk; a key removed meanwhile
    // is not added back; a file removed meanwhile is not made again.
    inisave(ini, "DEFAULTFILE", "AB");
    // The value on disk is now ' S@V2=3', seven characters, so ' AB' is padded with four blanks to
    // seven.
    ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    EXPECT_TRUE(get("velksd.ini").starts_with("; mine\r\n[VELKSD]\r\nDEFAULTFILE= AB    #last\r\n"));
    // With DEFAULTFILE gone from the file the saved value has no line to go into, so the file
    // stays as it is.
    put("velksd.ini", "[VELKSD]\r\nINDENT=3\r\n");
    ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nINDENT=3\r\n");
    // With the file gone iniwrite still returns true but creates nothing.
    fs::remove(dir_ / "velksd.ini");
    ASSERT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    EXPECT_FALSE(fs::exists(dir_ / "velksd.ini"));
}

TEST_F(IniTest, AFileOfAnySizeIsReadWholeAndKeptWhole) {
    pc::Dos dos(dir_);
    Files files(dos);
    // The 70000-character line lies before the keys, so finding LAST shows the whole file was
    // read.
    const std::string text = "[S]\r\n# " + std::string(70000, 'x') + "\r\nA=1\r\nLAST=end\r\n[T]\r\nB=2\r\n";
    put("big.ini", text);
    Ini ini = iniload(files, "big.ini", "S").value();
    EXPECT_EQ(inisearchText(ini, "LAST", ""), "end");
    inisave(ini, "A", "22");
    ASSERT_TRUE(iniwrite(files, ini, "big.ini", "S"));
    std::string expected = text;
    // ' 22' is wider than the old '1' and goes in unpadded; the long line and the [T] section stay
    // byte for byte.
    expected.replace(expected.find("A=1"), 3, "A= 22");
    EXPECT_EQ(get("big.ini"), expected);
}

TEST_F(IniTest, AnUnreadableFileIsToldAndNeverWritten) {
    // Root would read the file despite its permissions, so the failure could not be shown.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    pc::Dos dos(dir_);
    Files files(dos);
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
    fs::permissions(dir_ / "velksd.ini", fs::perms::owner_write);
    const Result<Ini> loaded = iniload(files, "velksd.ini", "VELKSD");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.reason(), "permission denied");
    // The failed load leaves an Ini with no store, so the save and write below do nothing and
    // iniwrite reports success.
    Ini ini = loaded.valueOr(Ini());
    inisave(ini, "DEFAULTFILE", "X");
    EXPECT_TRUE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    // Read permission comes back only so get can show the file untouched.
    fs::permissions(dir_ / "velksd.ini", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
}

TEST_F(IniTest, FileNamesMissingFilesAndSections) {
    pc::Dos dos(dir_);
    Files files(dos);
    // '.Ini' is added only when the name has no '.', and a '.' in a directory part counts too.
    EXPECT_EQ(iniFileName("CONFIG"), "CONFIG.Ini");
    EXPECT_EQ(iniFileName("..\\CONFIG"), "..\\CONFIG");
    EXPECT_EQ(iniFileName("a.b\\CONFIG"), "a.b\\CONFIG");

    // A missing file is no error: the value is an Ini with no store.
    EXPECT_FALSE(iniload(files, "velksd.ini", "VELKSD").value());
    put("CONFIG.Ini", "[VELKSD]\r\nA=1\r\n");
    // iniload applies iniFileName, so 'CONFIG' opens CONFIG.Ini.
    EXPECT_EQ(iniload(files, "CONFIG", "VELKSD").value()->values, Lines{"1"});

    // A file without the section gives a store, but an empty one.
    Ini empty = iniload(files, "CONFIG", "OTHER").value();
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, IniStore{});
    ASSERT_TRUE(iniwrite(files, empty, "out", "Velksd"));
    EXPECT_FALSE(fs::exists(dir_ / "out.Ini"));
    // initext writes the section name as given, not upper-cased.
    EXPECT_EQ(initext(*empty, "Velksd"), "[Velksd]\r\n\x1A");

    // No store: nothing is written.
    EXPECT_TRUE(iniwrite(files, std::nullopt, "none.ini", "VELKSD"));
    EXPECT_FALSE(fs::exists(dir_ / "none.ini"));
}

TEST_F(IniTest, AFailedWriteKeepsTheOldFile) {
    pc::Dos dos(dir_);
    Files files(dos);
    const std::string old = "[VELKSD]\r\nDEFAULTFILE=old\r\n";
    put("velksd.ini", old);
    Ini ini = iniload(files, "velksd.ini", "VELKSD").value();
    inisave(ini, "DEFAULTFILE", "a name longer than the disk has room for");
    {
        // While this guard is in scope the write cannot complete, so iniwrite returns false and
        // keeps the old file.
        test_support::FullDisk full(40);
        EXPECT_FALSE(iniwrite(files, ini, "velksd.ini", "VELKSD"));
    }
    EXPECT_EQ(get("velksd.ini"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // temporary removed

    EXPECT_TRUE(iniwrite(files, ini, "nodir\\velksd.ini", "VELKSD"));  // no file to keep a value in
    EXPECT_FALSE(fs::exists(dir_ / "nodir"));
    // A directory in place of the file makes iniwrite fail.
    fs::create_directory(dir_ / "dir.ini");
    EXPECT_FALSE(iniwrite(files, ini, "dir.ini", "VELKSD"));
}

}  // namespace
}  // namespace platform
