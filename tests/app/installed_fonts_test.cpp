/*
 * Checks where velksd looks for its bitmap fonts. fontDirectoryFor with an empty path names the
 * source tree's font directory; given a program path under a prefix, it names
 * prefix/share/velksd/fonts once that directory exists. The install test puts a real install under
 * a scratch prefix and runs it from another directory. A short font file in the run's directory
 * and blanked installed glyphs show on screen which font files were taken.
 */
#include "app/installed_fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class InstalledFonts : public test_support::ScratchDirTest {};

TEST_F(InstalledFonts, BesideTheInstalledProgramElseTheSourceTree) {
    fs::create_directories(dir_ / "bin");
    const std::string sourceFonts = fontDirectoryFor({});
    EXPECT_TRUE(fs::exists(fs::path(sourceFonts) / "courier.fon")) << sourceFonts;
    // While share/velksd/fonts is missing, the program's own prefix gives way to the source tree.
    EXPECT_EQ(fontDirectoryFor(dir_ / "bin" / "velksd"), sourceFonts);

    fs::create_directories(dir_ / "share" / "velksd" / "fonts");
    EXPECT_EQ(fontDirectoryFor(dir_ / "bin" / "velksd"), (dir_ / "share" / "velksd" / "fonts").string());
}

// The installed program, run from another directory, draws the installed fonts.
TEST_F(InstalledFonts, InstallPutsTheFontsBesideTheProgram) {
    const char* binary = std::getenv("VELK_BINARY");
    if (!binary || !fs::exists(binary)) GTEST_SKIP() << "velksd is not built";
    const fs::path prefix = dir_ / "prefix";
    const std::string install = "cmake --install '" + fs::path(binary).parent_path().string() + "' --prefix '" +
                                prefix.string() + "' > '" + (dir_ / "install.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << get("install.log");
    const fs::path fonts = prefix / "share" / "velksd" / "fonts";
    for (const char* name : {"courier.fon", "antique.fon", "roman.fon"})
        EXPECT_EQ(fs::file_size(fonts / name), 4096u) << name;
    EXPECT_TRUE(fs::exists(fonts / "LICENSE.md"));

    put("roman.fon", "");  // the run's own directory comes first: a short file gives way to the installed one
    std::ofstream(fonts / "antique.fon", std::ios::binary) << std::string(4096, '\0');  // blank glyphs
    put("script.txt", "dump screen.txt\nkey Esc\n");
    const std::string run = "cd '" + dir_.string() + "' && '" + (prefix / "bin" / "velksd").string() +
                            "' demo-terminal --headless --script script.txt";
    ASSERT_EQ(std::system(run.c_str()), 0);
    // Courier and Roman text appear, while the Antique slot shows only spaces from the blank
    // installed glyphs: the installed fonts are the ones drawn.
    EXPECT_NE(get("screen.txt").find(" Slot 2, font files: Courier quick fox                     Roman jumps 0123"),
              std::string::npos)
        << get("screen.txt");
}

}  // namespace
}  // namespace app
