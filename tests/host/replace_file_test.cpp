/*
 * Exercises host::replaceFile and its helpers in a scratch directory. Each parameterised case
 * builds a target path and replaces it with the text "new" through a writer callback. It then
 * checks the content, modes and links the target must keep, and that no temporary side file is
 * left. Further tests drive host::Replacement directly, checking the side file's name and its
 * removal on abandon or on SIGTERM in a forked child. Last, sideFileName and hardLinksOf are
 * checked on their own.
 */
#include "host/replace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/param_name.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// What the writer meets at its target, and what must hold afterwards.
struct Target {
    std::string name;
    // Builds the target inside the scratch directory and returns the path handed to the writer;
    // the path may not exist yet.
    std::function<std::string(const fs::path& dir)> make;  // the path to write
    std::string error;                                     // "" when the write succeeds
    // Runs after the write whether it succeeded or was refused, so refused cases use it to show
    // nothing changed.
    std::function<void(const fs::path& dir)> check;
};

// The mode is set only after writing and closing, so a read-only mode such as 0444 never blocks
// creating the file. fs::permissions sets the bits outright, so the umask cannot alter what the
// tests compare against.
void put(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    fs::permissions(path, mode);
}

std::string get(const fs::path& path) {
    std::string out;
    // A missing or unreadable file gives an empty string rather than an error, which the checks
    // use to see that nothing was written.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

// Masks to the nine rwx bits (fs::perms::all is 0777), so set-id or sticky bits never make a mode
// comparison fail.
fs::perms modeOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

// The writer puts the three bytes "new" and fails only when fputs reports an error; it leaves the
// error text alone.
bool writeNew(const std::string& path, std::string& error) {
    return host::replaceFile(
        path, [](std::FILE* f, std::string&) { return std::fputs("new", f) >= 0; }, error);
}

class ReplaceTarget : public test_support::ScratchDirTest, public ::testing::WithParamInterface<Target> {};

TEST_P(ReplaceTarget, KeepsWhatIsThereOrRefusesWithAReason) {
    const Target& t = GetParam();
    const std::string path = t.make(dir_);
    std::string error;
    // Success is expected exactly when the case names no error, and the error text must match in
    // both outcomes, staying empty on success.
    EXPECT_EQ(writeNew(path, error), t.error.empty());
    EXPECT_EQ(error, t.error);
    t.check(dir_);
    // Side files contain ".velksd-tmp-" in their names (see
    // TheTemporaryFileIsNamedAfterItsTarget), so any entry holding it is a temporary that outlived
    // success or refusal.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".velksd-tmp-"), std::string::npos)
            << "temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ReplaceTarget,
    ::testing::Values(Target{"a new file", [](const fs::path& d) { return (d / "new.txt").string(); }, "",
                             [](const fs::path& d) { EXPECT_EQ(get(d / "new.txt"), "new"); }},
                      Target{"a regular file of mode 0600",
                             [](const fs::path& d) {
                                 put(d / "f.txt", "old", fs::perms(0600));
                                 return (d / "f.txt").string();
                             },
                             "",
                             [](const fs::path& d) {
                                 EXPECT_EQ(get(d / "f.txt"), "new");
                                 EXPECT_EQ(modeOf(d / "f.txt"), fs::perms(0600));
                             }},
                      Target{"a symbolic link",
                             [](const fs::path& d) {
                                 put(d / "real.txt", "old", fs::perms(0640));
                                 // A relative link, resolved against the scratch directory; the
                                 // write must land in real.txt while link.txt stays a link.
                                 fs::create_symlink("real.txt", d / "link.txt");
                                 return (d / "link.txt").string();
                             },
                             "",
                             [](const fs::path& d) {
                                 EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
                                 EXPECT_EQ(get(d / "real.txt"), "new");
                                 EXPECT_EQ(modeOf(d / "real.txt"), fs::perms(0640));
                             }},
                      Target{"a dangling symbolic link",
                             [](const fs::path& d) {
                                 // The link names a file that does not exist yet; the write is
                                 // expected to create later.txt through it rather than replace the
                                 // link.
                                 fs::create_symlink("later.txt", d / "link.txt");
                                 return (d / "link.txt").string();
                             },
                             "",
                             [](const fs::path& d) {
                                 EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
                                 EXPECT_EQ(get(d / "later.txt"), "new");
                             }},
                      Target{"a file with a second hard link",
                             [](const fs::path& d) {
                                 put(d / "a.txt", "old");
                                 fs::create_hard_link(d / "a.txt", d / "b.txt");
                                 return (d / "a.txt").string();
                             },
                             "",
                             [](const fs::path& d) {
                                 EXPECT_EQ(get(d / "a.txt"), "new");
                                 EXPECT_EQ(get(d / "b.txt"), "old");  // never half of each
                                 // A count of 1 shows a.txt now names a different file, so b.txt
                                 // keeps the old content untouched.
                                 EXPECT_EQ(fs::hard_link_count(d / "b.txt"), 1u);
                             }},
                      Target{"a FIFO",
                             [](const fs::path& d) {
                                 ::mkfifo((d / "pipe").c_str(), 0644);
                                 return (d / "pipe").string();
                             },
                             "not a regular file", [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "pipe")); }},
                      Target{"a link to the null device",
                             [](const fs::path& d) {
                                 // Through the link, the target resolves to a character device;
                                 // the refusal must leave the device and its 0666 mode as they
                                 // were.
                                 fs::create_symlink("/dev/null", d / "null");
                                 return (d / "null").string();
                             },
                             "not a regular file",
                             [](const fs::path&) {
                                 EXPECT_TRUE(fs::is_character_file("/dev/null"));
                                 EXPECT_EQ(modeOf("/dev/null"), fs::perms(0666));
                             }},
                      Target{"a directory",
                             [](const fs::path& d) {
                                 fs::create_directory(d / "dir");
                                 return (d / "dir").string();
                             },
                             "is a directory", [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "dir")); }},
                      Target{"a read-only file of mode 0444",
                             [](const fs::path& d) {
                                 put(d / "ro.txt", "old", fs::perms(0444));
                                 return (d / "ro.txt").string();
                             },
                             "permission denied",  // also for root
                             [](const fs::path& d) {
                                 EXPECT_EQ(get(d / "ro.txt"), "old");
                                 EXPECT_EQ(modeOf(d / "ro.txt"), fs::perms(0444));
                             }},
                      Target{"a missing directory", [](const fs::path& d) { return (d / "nodir" / "x.txt").string(); },
                             "no such file or directory",
                             [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "nodir")); }}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

class ReplaceFile : public test_support::ScratchDirTest {};

TEST_F(ReplaceFile, AFailingWriterLeavesTheOldFile) {
    put(dir_ / "f.txt", "old");
    std::string error;
    // The writer sets its own failure text; replaceFile is expected to hand it back unchanged and
    // keep the old content.
    EXPECT_FALSE(host::replaceFile((dir_ / "f.txt").string(),
                                   [](std::FILE*, std::string& failure) {
                                       failure = "no pixels";
                                       return false;
                                   },
                                   error));
    EXPECT_EQ(error, "no pixels");
    EXPECT_EQ(get(dir_ / "f.txt"), "old");
}

TEST_F(ReplaceFile, ASignalRemovesTheTemporaryFile) {
    put(dir_ / "f.txt", "old");
    // Forking confines SIGTERM and the installed cleanup handler to the child, so the test runner
    // itself is never signalled.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The handler goes in before anything is held or begun, so every temporary below exists
        // under it when the signal arrives.
        host::installTemporaryCleanup();
        fs::create_directory(dir_ / "scratch");
        put(dir_ / "scratch" / "region", "pixels");
        // Both the directory and the file inside it are held; the parent expects scratch to be
        // gone entirely, not just emptied.
        host::holdTemporary((dir_ / "scratch").string());
        host::holdTemporary((dir_ / "scratch" / "region").string());
        host::Replacement file;
        // Exit codes 3 and 4 tell a failed begin or write apart from a SIGTERM that did not end
        // the process; _exit keeps the child from running the test framework's exit handlers.
        if (file.begin((dir_ / "f.txt").string()) != 0 || file.write("half", 4) != 0) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(fs::exists(dir_ / "scratch")) << "held scratch files and directories are gone too";
    // If the child exited instead of dying by signal, the printed status is 3 or 4 from its
    // branches above.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(get(dir_ / "f.txt"), "old");
    size_t files = 0;
    // Only f.txt may remain: both the half-written side file and the scratch directory must be
    // gone.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u) << "the temporary file is gone";
}

TEST_F(ReplaceFile, TheTemporaryFileIsNamedAfterItsTarget) {
    put(dir_ / "OUT.PRG", "old");
    host::Replacement file;
    ASSERT_EQ(file.begin((dir_ / "OUT.PRG").string()), 0);
    std::string found;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename() != "OUT.PRG") found = entry.path().filename().string();
    EXPECT_TRUE(found.starts_with(".OUT.PRG.velksd-tmp-")) << found;
    // Six characters follow the fixed prefix: for OUT.PRG that is 1 + 7 + 12 + 6 = 26 characters
    // in all.
    EXPECT_EQ(found.size(), std::string(".OUT.PRG.velksd-tmp-").size() + 6) << found;
    // abandon is expected to remove the side file begun above without touching OUT.PRG.
    file.abandon();
    EXPECT_FALSE(fs::exists(dir_ / found));
}

TEST_F(ReplaceFile, ATargetWithALongNameStillGetsATemporaryFile) {
    const std::string name(250, 'x');  // with the side name's additions, over the file system's 255
    put(dir_ / name, "old");
    std::string error;
    // The plain side name would be 1 + 250 + 12 + 6 = 269 characters, so success shows such a
    // target still gets a usable temporary.
    EXPECT_TRUE(writeNew((dir_ / name).string(), error)) << error;
    EXPECT_EQ(get(dir_ / name), "new");
}

TEST(SideFileName, SitsBesideItsTargetAndNamesIt) {
    // The base name gets a leading dot and the given suffix after ".velksd-", while any directory
    // part, even the root alone, stays in front.
    EXPECT_EQ(host::sideFileName("OUT.PRG", "recovery"), ".OUT.PRG.velksd-recovery");
    EXPECT_EQ(host::sideFileName("/a/b/D.PRF", "tmp-abc123"), "/a/b/.D.PRF.velksd-tmp-abc123");
    EXPECT_EQ(host::sideFileName("/D.PRF", "recovery"), "/.D.PRF.velksd-recovery");
}

TEST_F(ReplaceFile, HardLinksOfAFileAreNamedFromItsDirectory) {
    put(dir_ / "a.txt", "old");
    // A file with no other names counts 1.
    EXPECT_EQ(host::hardLinksOf((dir_ / "a.txt").string()).count, 1u);
    fs::create_hard_link(dir_ / "a.txt", dir_ / "b.txt");
    fs::create_directory(dir_ / "sub");
    fs::create_hard_link(dir_ / "a.txt", dir_ / "sub" / "c.txt");
    const host::HardLinks links = host::hardLinksOf((dir_ / "a.txt").string());
    EXPECT_EQ(links.count, 3u);
    // others lists only names in the target's own directory: sub/c.txt counts towards the 3 but is
    // not listed, and a.txt itself is left out.
    EXPECT_EQ(links.others, std::vector<std::string>{(dir_ / "b.txt").string()});
    // A missing path gives a count of 0 rather than failing.
    EXPECT_EQ(host::hardLinksOf((dir_ / "none").string()).count, 0u);
}

}  // namespace
