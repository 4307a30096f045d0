/*
 * Tests writePng by writing frames into a per-process temporary directory and reading them back
 * with libpng's simplified API. It compares the width, the height and each 0xRRGGBB pixel. It also
 * checks that a failure returns false with an error text and leaves no temporary file beside the
 * target.
 */
#include "host/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

// Reads an 8-bit RGB PNG back into a frame with libpng's simplified API.
Frame readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On a read failure it returns an empty Frame, so the test then fails on the size.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    Frame frame{int(image.width), int(image.height), {}};
    // Each three bytes R, G, B become one 0xRRGGBB pixel, row after row.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        frame.pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return frame;
}

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velk-png-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PngWriterTest, WritesPixelsThatReadBackExactly) {
    Frame frame{7, 3, {}};  // odd sizes catch row stride mistakes
    // 7 x 3 gives 21 pixels; the mask keeps each pixel to 24 bits.
    for (int i = 0; i < 21; ++i) frame.pixels.push_back(uint32_t(i * 0x0B1D27 + 0x010203) & 0xFFFFFF);
    std::string error;
    ASSERT_TRUE(writePng((dir / "a.png").string(), frame, error)) << error;
    const Frame back = readPng(dir / "a.png");
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, frame.pixels);
    // The directory holds only a.png.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(PngWriterTest, FailureSaysWhyAndLeavesNoTemporary) {
    std::string error;
    EXPECT_FALSE(writePng((dir / "a.png").string(), Frame{}, error));
    EXPECT_EQ(error, "empty frame");
    EXPECT_FALSE(writePng((dir / "missing" / "b.png").string(), Frame{1, 1, {0}}, error));
    EXPECT_EQ(error, "no such file or directory");
    // The encoding succeeds but the rename over a directory fails.
    fs::create_directories(dir / "taken" / "inside");
    // The target is a non-empty directory, so the final rename fails. A count of one entry,
    // "taken" itself, shows that the temporary was removed.
    EXPECT_FALSE(writePng((dir / "taken").string(), Frame{1, 1, {0}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

}  // namespace
}  // namespace host
