/*
 * Tests platform::Files over a pc::Dos rooted in a scratch directory, and the Result type that
 * readers return. The first test runs in order: a memo write and read, a failed read that sets
 * ferror, then a temporary file created beside a name, written, closed and renamed over that name.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public test_support::ScratchDirTest {};

TEST_F(FilesTest, MemoFilesAndRename) {
    pc::Dos dos(dir_);
    platform::Files files(dos);
    ASSERT_TRUE(files.memowrit("NOTE.TXT", "hello"));
    // memowrit adds a 0x1A end mark that memoread leaves out; the lower-case name reads the file
    // written under the upper-case one.
    EXPECT_EQ(get("NOTE.TXT"), "hello\x1A");
    EXPECT_EQ(files.memoread("note.txt"), "hello");
    put("big.txt", std::string(70000, 'x'));
    // A read stops at kMemoReadLimit bytes.
    EXPECT_EQ(files.memoread("big.txt").size(), size_t(platform::kMemoReadLimit));
    EXPECT_EQ(files.memoread("none.txt"), "");
    EXPECT_NE(files.ferror(), 0);

    std::string temp;
    int h = files.fcreateBeside("NOTE.TXT", temp);
    // A good handle here is 5 or more; fopen below returns -1 on failure.
    ASSERT_GE(h, 5);
    files.fwrite(h, "new");
    files.fclose(h);
    EXPECT_EQ(files.frename(temp, "NOTE.TXT"), 0);
    EXPECT_EQ(get("NOTE.TXT"), "new");
    EXPECT_EQ(files.fopen("gone.txt"), -1);
    EXPECT_EQ(files.ferror(), pc::kDosFileNotFound);
}

// A reader's result: the value, or the failure with its reason; never a
// failure that reads as success.
TEST(ResultTest, HoldsTheValueOrWhyNot) {
    platform::Result<std::string> read = std::string("text");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "text");
    EXPECT_TRUE(read.failure().ok());
    EXPECT_EQ(read.reason(), "");

    const platform::Result<std::string> denied = platform::FileResult::failure(platform::FileError::Denied, "X.PRF");
    EXPECT_FALSE(denied);
    EXPECT_EQ(denied.failure().error, platform::FileError::Denied);
    EXPECT_EQ(denied.reason(), "permission denied: X.PRF");
    EXPECT_THROW((void)denied.value(), std::bad_optional_access);

    const platform::Result<std::string> unsaid = platform::FileResult{};
    EXPECT_FALSE(unsaid);
    EXPECT_EQ(unsaid.reason(), "failed");

    // A temporary's value outlives it where a loop reads it.
    std::string copied;
    for (char c : platform::Result<std::string>(std::string(64, 'x')).value()) copied += c;
    EXPECT_EQ(copied, std::string(64, 'x'));
}

}  // namespace
