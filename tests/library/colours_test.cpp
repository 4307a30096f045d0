/*
 * Checks color2num and num2color, which turn colour specifications such as "GR+/B" into attribute
 * numbers and back. The checks include a round trip over all 256 numbers and how unknown codes and
 * out-of-range numbers are treated.
 */
#include "library/colours.h"

#include <gtest/gtest.h>

namespace library {
namespace {

TEST(Colours, SpecificationsToNumbers) {
    // A number is background × 16 + foreground, with + adding 8 and * adding 128: "W*+/R" is 4 ×
    // 16 + 7 + 8 + 128 = 207, and only the first pair of "W/B,N/W" counts, giving 16 + 7 = 23.
    const std::pair<const char*, int> cases[] = {
        {"GR+/B", 30},   {"W/N", 7},     {"N/W", 112},    {"w+/bg", 63}, {"W*+/R", 207},
        {"W/B,N/W", 23}, {"RB/GR", 101}, {"G+*/BG", 186}, {"B/RB", 81},  {"R/G", 36},
    };
    for (const auto& [spec, n] : cases) EXPECT_EQ(color2num(spec), n) << spec;
}

TEST(Colours, NumbersToSpecifications) {
    const std::pair<int, const char*> cases[] = {
        {30, "GR+/B"}, {0, "N/N"}, {143, "W+*/N"}, {112, "N/W"}, {255, "W+*/W"}, {0x15, "RB/B"},
    };
    for (const auto& [n, spec] : cases) EXPECT_EQ(num2color(n), spec) << n;
}

TEST(Colours, InverseOnEveryAttribute) {
    for (int n = 0; n < 256; ++n) EXPECT_EQ(color2num(num2color(n)), n) << n << " " << num2color(n);
}

TEST(Colours, UnknownCodesAndOddNumbers) {
    // Codes outside the table ("GB", "U", blanks) count as black; no lookup
    // matches across the separators of the table.
    EXPECT_EQ(color2num("GB/B"), 16);
    EXPECT_EQ(color2num("U/X"), 0);
    EXPECT_EQ(color2num("W/BR"), 7);
    EXPECT_EQ(color2num(""), 0);
    EXPECT_EQ(color2num("W"), 7);
    // Only the low byte counts: 286 reads as 30 and -1 as 255.
    EXPECT_EQ(num2color(256 + 30), "GR+/B");
    EXPECT_EQ(num2color(-1), "W+*/W");
}

}  // namespace
}  // namespace library
