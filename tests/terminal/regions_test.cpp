#include <gtest/gtest.h>

#include <filesystem>

#include "terminal/callables.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;

std::vector<int> screenPixels(Rig& rig) {
    std::vector<int> out;
    for (int y = 0; y < rig.gt.display().screenHeight; ++y)
        for (int x = 0; x < rig.gt.display().screenWidth; ++x) out.push_back(rig.pixel(y, x));
    return out;
}

class Regions : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        rig.gt.GTINIT(GetParam());
        rig.context.colours = {14, 1};
        for (int r = 0; r <= rig.gt.maxRow(); ++r)
            rig.gt.writeAt(r, 0, std::string(size_t(rig.gt.maxCol()) + 1, char('A' + r)));
    }
    fs::path hostFile(const std::string& name) { return rig.machine.dos().hostPath(name); }
    Rig rig;
};

std::string backEndName(const ::testing::TestParamInfo<int>& p) { return p.param == 4 ? "Planar" : "Banked"; }

TEST_P(Regions, OneCellFileSizeAndUniqueNames) {
    std::string first = rig.gt.SAVESCREEN(5, 5, 5, 5);
    std::string second = rig.gt.SAVESCREEN(5, 5, 5, 5);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        EXPECT_EQ(name.substr(0, 3), "?:\\");
        EXPECT_LE(name.size() + 1, 12u);
        fs::path file = hostFile(name);
        EXPECT_EQ(file.parent_path(), rig.machine.dos().privateDirectory());
        EXPECT_EQ(fs::file_size(file), GetParam() == 4 ? 64u : 128u);
    }
    EXPECT_EQ(rig.gt.regionSaveSize(0, 0, 5, 5), 12);
}

TEST_P(Regions, RestoreKeepsOrDeletesTheFile) {
    auto cell = rig.cellPixels(5, 5);
    std::string name = rig.gt.SAVESCREEN(5, 5, 5, 5);
    rig.gt.writeAt(5, 5, "#");
    rig.gt.RESTSCREEN(5, 5, 5, 5, name, false);
    EXPECT_EQ(rig.cellPixels(5, 5), cell);
    EXPECT_TRUE(fs::exists(hostFile(name)));

    rig.gt.writeAt(5, 5, "#");
    callFunction(rig.gt, "RESTSCREEN", {5, 5, 5, 5, name});  // deletes by default
    EXPECT_EQ(rig.cellPixels(5, 5), cell);
    EXPECT_FALSE(fs::exists(hostFile(name)));
}

TEST_P(Regions, WholeScreenSavedAndRestored) {
    auto before = screenPixels(rig);
    std::string name = callFunction(rig.gt, "SAVESCREEN", {})->string();
    int rows = rig.gt.maxRow() + 1;
    size_t width = size_t(rig.gt.display().screenWidth);
    EXPECT_EQ(fs::file_size(hostFile(name)), size_t(rows) * (GetParam() == 4 ? 8 : 16) * width);
    rig.gt.primitives().line(0, 0, 479, 639, 4);
    rig.gt.drawDoubleBox(3, 3, 20, 60);
    rig.gt.RESTSCREEN(std::nullopt, std::nullopt, std::nullopt, std::nullopt, name);
    EXPECT_EQ(screenPixels(rig), before);
}

TEST_P(Regions, RestoreWithoutAFileChangesNothing) {
    auto before = screenPixels(rig);
    callFunction(rig.gt, "RESTSCREEN", {0, 0, 0, 0});
    rig.gt.RESTSCREEN(0, 0, 5, 5, "?:\\NOSUCH");
    EXPECT_EQ(screenPixels(rig), before);
}

TEST_P(Regions, DelscreenWantsExactlyOneName) {
    std::string name = rig.gt.SAVESCREEN(1, 1, 2, 2);
    EXPECT_TRUE(callFunction(rig.gt, "DELSCREEN", {})->isNil());
    EXPECT_TRUE(callFunction(rig.gt, "DELSCREEN", {name, 1})->isNil());
    EXPECT_TRUE(fs::exists(hostFile(name)));
    EXPECT_EQ(callFunction(rig.gt, "DELSCREEN", {name})->number(), 0);
    EXPECT_FALSE(fs::exists(hostFile(name)));
    EXPECT_EQ(callFunction(rig.gt, "DELSCREEN", {name})->number(), pc::kDosFileNotFound);
}

INSTANTIATE_TEST_SUITE_P(Screen, Regions, ::testing::Values(4, 1), backEndName);

TEST(RegionFiles, AreGoneWhenTheRunEnds) {
    fs::path directory;
    {
        Rig rig;
        rig.gt.GTINIT(4);
        directory = rig.machine.dos().privateDirectory();
        rig.gt.SAVESCREEN(0, 0, 3, 3);
        EXPECT_FALSE(fs::is_empty(directory));
    }
    EXPECT_FALSE(fs::exists(directory));
}

TEST(RegionFiles, AWideBandDoesNotOverrunTheRowBuffer) {
    // 300 cells at 1024 x 768 would be a 38400-byte band.
    Rig rig;
    rig.gt.GTINIT(3);
    rig.context.colours = {14, 1};
    rig.gt.writeAt(1, 120, "wide");
    auto cell = rig.cellPixels(1, 121);
    std::string name = rig.gt.SAVESCREEN(0, 100, 2, 399);
    EXPECT_EQ(fs::file_size(rig.machine.dos().hostPath(name)), 3u * 16 * 300 * 8);
    rig.gt.writeAt(1, 120, "####");
    rig.gt.RESTSCREEN(0, 100, 2, 399, name);
    EXPECT_EQ(rig.cellPixels(1, 121), cell);
}

}  // namespace
}  // namespace terminal::testing
