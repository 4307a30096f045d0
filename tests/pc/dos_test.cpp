#include "pc/dos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

class DosTest : public test_support::ScratchDirTest {};

TEST_F(DosTest, NamesMatchWithoutRegardToCase) {
    put("screen.prf", "abc");
    pc::Dos dos(dir_);
    int h = dos.open("SCREEN.PRF", pc::kDosRead);
    ASSERT_GE(h, 5);
    char buf[8] = {};
    EXPECT_EQ(dos.read(h, buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf), "abc");
    EXPECT_TRUE(dos.close(h));

    // Creating the upper-case name reuses the lower-case file: no twin.
    h = dos.create("SCREEN.PRF");
    ASSERT_GE(h, 5);
    EXPECT_EQ(dos.write(h, "xy", 2), 2);
    dos.close(h);
    EXPECT_EQ(get("screen.prf"), "xy");
    EXPECT_FALSE(fs::exists(dir_ / "SCREEN.PRF"));

    // Backslash separates directories.
    fs::create_directories(dir_ / "Sub");
    put("Sub/a.txt", "1");
    EXPECT_TRUE(dos.exists("sub\\A.TXT"));
}

TEST_F(DosTest, ErrorsAreCodesNotExceptions) {
    pc::Dos dos(dir_);
    EXPECT_EQ(dos.open("missing.txt", pc::kDosRead), -1);
    EXPECT_EQ(dos.lastError(), pc::kDosFileNotFound);
    EXPECT_EQ(dos.open("nodir\\x.txt", pc::kDosRead), -1);
    char c;
    EXPECT_EQ(dos.read(42, &c, 1), -1);
    EXPECT_EQ(dos.lastError(), pc::kDosInvalidHandle);
    EXPECT_FALSE(dos.remove("missing.txt"));
    EXPECT_EQ(dos.open("x", 0x07), -1);
    EXPECT_EQ(dos.lastError(), pc::kDosInvalidAccess);
}

TEST_F(DosTest, SharingModes) {
    put("f.dat", "data");
    pc::Dos dos(dir_);
    int exclusive = dos.open("f.dat", pc::kDosReadWrite | pc::kDosDenyAll);
    ASSERT_GE(exclusive, 5);
    EXPECT_EQ(dos.open("f.dat", pc::kDosRead | pc::kDosDenyNone), -1);
    EXPECT_EQ(dos.lastError(), pc::kDosSharingViolation);
    dos.close(exclusive);
    int shared = dos.open("f.dat", pc::kDosRead | pc::kDosDenyWrite);
    ASSERT_GE(shared, 5);
    EXPECT_GE(dos.open("f.dat", pc::kDosRead | pc::kDosDenyNone), 5);
    EXPECT_EQ(dos.open("f.dat", pc::kDosWrite | pc::kDosDenyNone), -1);
}

TEST_F(DosTest, UniqueFilesLiveInAPrivateDirectoryGoneAtTheEnd) {
    fs::path priv;
    {
        pc::Dos dos(dir_);
        std::string a, b;
        int ha = dos.createUnique("?:\\", a);
        int hb = dos.createUnique("?:\\", b);
        ASSERT_GE(ha, 5);
        ASSERT_GE(hb, 5);
        EXPECT_NE(a, b);
        EXPECT_EQ(a.size(), 11u);  // "C:\" and eight characters: fits 12 bytes with the NUL
        EXPECT_EQ(a.substr(0, 3), "?:\\");
        priv = dos.privateDirectory();
        EXPECT_EQ(fs::status(priv).permissions() & fs::perms::all, fs::perms::owner_all);
        dos.write(ha, "band", 4);
        dos.close(ha);
        int again = dos.open(a, pc::kDosRead);
        EXPECT_GE(again, 5);
        EXPECT_TRUE(fs::exists(priv / a.substr(3)));
    }
    EXPECT_FALSE(fs::exists(priv));
}

TEST_F(DosTest, DriveLettersNameTheStartDirectory) {
    put("a.txt", "x");
    pc::Dos dos(dir_);
    for (const char* name : {"C:\\A.TXT", "c:a.txt", "D:\\a.txt", "C:\\.\\A.TXT"})
        EXPECT_EQ(dos.hostPath(name), dir_ / "a.txt") << name;
    std::string scratch;
    int h = dos.createUnique(pc::kScratchDrive, scratch);
    ASSERT_GE(h, 5);
    dos.close(h);
    EXPECT_EQ(dos.hostPath(scratch).parent_path(), dos.privateDirectory());
    EXPECT_NE(dos.privateDirectory(), dir_);
}

TEST_F(DosTest, ReplacingKeepsTheOldFileUntilCommitAndSaysWhyNot) {
    put("f.txt", "old");
    pc::Dos dos(dir_);
    int h = dos.replace("F.TXT");
    ASSERT_GE(h, 5);
    EXPECT_EQ(dos.write(h, "new", 3), 3);
    EXPECT_EQ(get("f.txt"), "old");
    EXPECT_TRUE(dos.commit(h));
    EXPECT_EQ(get("f.txt"), "new");

    h = dos.replace("f.txt");
    dos.write(h, "lost", 4);
    EXPECT_TRUE(dos.close(h));  // dropped
    EXPECT_EQ(get("f.txt"), "new");

    fs::create_directory(dir_ / "sub");
    EXPECT_EQ(dos.replace("sub"), -1);
    EXPECT_EQ(dos.lastError(), pc::kDosAccessDenied);
    EXPECT_EQ(dos.lastHostError(), EISDIR);
    EXPECT_EQ(dos.replace("none\\x.txt"), -1);
    EXPECT_EQ(dos.lastError(), pc::kDosPathNotFound);
    EXPECT_EQ(dos.lastHostError(), ENOENT);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "no temporary left";
}

}  // namespace
