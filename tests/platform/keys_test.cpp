#include "platform/keys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct WordCase {
    uint16_t word;
    int code;
};

// Keystroke words as the keyboard BIOS stores them, and the codes programs know.
constexpr WordCase kWords[] = {
    {0x4800, 5},    {0x5000, 24},   {0x4B00, 19},   {0x4D00, 4},     // arrows
    {0x4700, 1},    {0x4F00, 6},    {0x4900, 18},   {0x5100, 3},     // Home End PgUp PgDn
    {0x7300, 26},   {0x7400, 2},    {0x7700, 29},   {0x7500, 23},    // Ctrl+Left Right Home End
    {0x8400, 31},   {0x7600, 30},                                    // Ctrl+PgUp PgDn
    {0x1C0D, 13},   {0x1C0A, 10},   {0x011B, 27},   {0x0F09, 9},     // Enter Ctrl+Enter Esc Tab
    {0x0F00, 271},  {0x5200, 22},   {0x5300, 7},    {0x0E08, 8},     // Shift+Tab Ins Del Backspace
    {0x0E7F, 127},  {0x3B00, 28},   {0x3C00, -1},   {0x4400, -9},    // Ctrl+BS F1 F2 F10
    {0x8500, -40},  {0x8600, -41},  {0x5400, -10},  {0x5D00, -19},   // F11 F12 Shift+F1 Shift+F10
    {0x5E00, -20},  {0x6700, -29},  {0x6800, -30},  {0x7100, -39},   // Ctrl+F1 F10, Alt+F1 F10
    {0x1E01, 1},    {0x1117, 23},   {0x1E00, 286},  {0x2E00, 302},   // Ctrl+A Ctrl+W Alt+A Alt+C
    {0x1E61, 'a'},  {0x1E41, 'A'},  {0x3920, ' '},  {0x00E0, 0xE0},  // characters
    {0x48E0, 5},                                                     // grey Up
    {0xC300, 1002}, {0xCA00, 1003}, {0xC400, 1004}, {0xC600, 1008},  // mouse
    {0x0000, 0},
};

TEST(Keys, KeystrokeWordsGiveTheLanguagesKeyCodes) {
    for (const WordCase& c : kWords) EXPECT_EQ(keyCodeFromKeystroke(c.word), c.code) << std::hex << "word " << c.word;
}

TEST(Keys, EveryCodeOfTheTableHasAKeystrokeThatReadsBack) {
    for (const WordCase& c : kWords) {
        if (c.code == 0) continue;
        auto word = keystrokeFromKeyCode(c.code);
        ASSERT_TRUE(word) << "code " << c.code;
        EXPECT_EQ(keyCodeFromKeystroke(*word), c.code) << "code " << c.code;
    }
    EXPECT_EQ(keystrokeFromKeyCode(kUp), 0x4800);  // the key, not Ctrl+E
    EXPECT_FALSE(keystrokeFromKeyCode(0));
    EXPECT_FALSE(keystrokeFromKeyCode(5000));
}

}  // namespace
}  // namespace platform
