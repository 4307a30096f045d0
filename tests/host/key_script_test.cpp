/*
 * Tests key-name lookup and the key-script parser. keystrokeForName turns a name such as "Ctrl+F1"
 * into a keystroke word, with the scan code in the high byte and the character in the low byte, or
 * returns nothing. parseKeyScript turns script text into ScriptSteps, each holding a kind, its
 * source line and its arguments. On a bad line it throws KeyScriptError with the message
 * "file:line: message". loadKeyScript reads a script from a file and names that file when the file
 * cannot be read.
 */
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/keycodes.h"
#include "support/param_name.h"

namespace host {
namespace {

using Kind = ScriptStep::Kind;

struct NamedWord {
    const char* name;
    uint16_t word;
};

class KeyNameTest : public ::testing::TestWithParam<NamedWord> {};

TEST_P(KeyNameTest, GivesTheKeystrokeOfAUsKeyboard) {
    auto word = keystrokeForName(GetParam().name);
    ASSERT_TRUE(word.has_value()) << GetParam().name;
    EXPECT_EQ(*word, GetParam().word) << GetParam().name << std::hex << " gave " << *word;
}

// Names ignore case ("enter", "ctrl+shift+c"), and Shift+Tab equals ShiftTab. Alt gives a zero low
// byte. Ctrl with a letter keeps the letter's scan code and puts the control code in the low byte,
// so Ctrl+w is 0x11 and 0x17, giving 0x1117. A single letter's case picks the character: a gives
// 0x1E61 and A gives 0x1E41.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(NamedWord{"Enter", 0x1C0D}, NamedWord{"Esc", 0x011B}, NamedWord{"Up", 0x4800},
                      NamedWord{"Down", 0x5000}, NamedWord{"Left", 0x4B00}, NamedWord{"Right", 0x4D00},
                      NamedWord{"Home", 0x4700}, NamedWord{"End", 0x4F00}, NamedWord{"PgUp", 0x4900},
                      NamedWord{"PgDn", 0x5100}, NamedWord{"Tab", 0x0F09}, NamedWord{"ShiftTab", 0x0F00},
                      NamedWord{"Shift+Tab", 0x0F00}, NamedWord{"Ins", 0x5200}, NamedWord{"Del", 0x5300},
                      NamedWord{"Backspace", 0x0E08}, NamedWord{"Space", 0x3920}, NamedWord{"F1", 0x3B00},
                      NamedWord{"F2", 0x3C00}, NamedWord{"F10", 0x4400}, NamedWord{"F11", 0x8500},
                      NamedWord{"F12", 0x8600}, NamedWord{"Shift+F1", 0x5400}, NamedWord{"Shift+F10", 0x5D00},
                      NamedWord{"Ctrl+F1", 0x5E00}, NamedWord{"Alt+F1", 0x6800}, NamedWord{"Alt+F10", 0x7100},
                      NamedWord{"Ctrl+A", 0x1E01}, NamedWord{"Ctrl+w", 0x1117}, NamedWord{"Ctrl+Z", 0x2C1A},
                      NamedWord{"Alt+A", 0x1E00}, NamedWord{"Alt+x", 0x2D00}, NamedWord{"Alt+1", 0x7800},
                      NamedWord{"Ctrl+Left", 0x7300}, NamedWord{"Ctrl+Right", 0x7400}, NamedWord{"Ctrl+Home", 0x7700},
                      NamedWord{"Ctrl+End", 0x7500}, NamedWord{"Ctrl+PgUp", 0x8400}, NamedWord{"Ctrl+PgDn", 0x7600},
                      NamedWord{"Ctrl+Enter", 0x1C0A}, NamedWord{"Ctrl+Backspace", 0x0E7F}, NamedWord{"enter", 0x1C0D},
                      NamedWord{"ctrl+shift+c", 0x2E03}, NamedWord{"a", 0x1E61}, NamedWord{"A", 0x1E41},
                      NamedWord{"Shift+a", 0x1E41}, NamedWord{"?", 0x353F}),
    [](const auto& p) {
        const std::string name = p.param.name;
        // '?' cannot stand in a test name, so it gets a name of its own.
        if (name == "?") return std::string("QuestionMark");
        std::string plain;
        // Each '+' becomes "Plus" before paramName, so "Ctrl+A" becomes "CtrlPlusA".
        for (char c : name) plain += c == '+' ? std::string("Plus") : std::string(1, c);
        return test_support::paramName(plain);
    });

TEST(KeyNameTest, RefusesWhatNoKeyGives) {
    // Refused names include the empty name, a dangling or doubled modifier, Ctrl with a digit,
    // Shift on ShiftTab, a function key past F12, a modifier that is not a modifier, and two
    // letters.
    for (const char* name : {"", "Foo", "Ctrl+", "Ctrl+Ctrl+A", "Ctrl+1", "Shift+ShiftTab", "F13", "Space+A", "ab"})
        EXPECT_FALSE(keystrokeForName(name).has_value()) << "'" << name << "'";
}

TEST(KeyScriptTest, ParsesEveryStep) {
    // Comment lines, blank lines and trailing comments add no step, but they still count for line
    // numbers. CRLF endings and leading spaces are accepted, and a '#' inside quotes is typed
    // rather than starting a comment.
    const KeyScript script = parseKeyScript(
        "# a comment\n"
        "\n"
        "key Enter\r\n"
        "   key Down 3   # trailing comment\n"
        "text \"a\\\"\\\\ é#\"\n"
        "wait 1.25\n"
        "wait 60\n"
        "mouse 10 20\n"
        "mouse 639 479 left\n"
        "mouse 0 0 release\n"
        "shot out.png\n"
        "dump \"my screen.txt\"\n",
        "s.txt");
    ASSERT_EQ(script.steps.size(), 10u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].kind, Kind::Keys);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].keys, std::vector<uint16_t>({0x1C0D}));
    EXPECT_EQ(s[1].keys, std::vector<uint16_t>({0x5000, 0x5000, 0x5000}));
    // a, ", \, space, e acute (82h, typed as Alt+keypad gives it), #
    EXPECT_EQ(s[2].keys, std::vector<uint16_t>({0x1E61, 0x2822, 0x2B5C, 0x3920, 0x0082, 0x0423}));
    EXPECT_EQ(s[3].kind, Kind::Wait);
    // Seconds may have a fraction: 1.25 becomes 1,250,000 microseconds.
    EXPECT_EQ(s[3].micros, 1'250'000u);
    EXPECT_EQ(s[4].micros, 60'000'000u);
    EXPECT_EQ(s[5].kind, Kind::Mouse);
    EXPECT_EQ(s[5].action, MouseAction::Move);
    EXPECT_EQ(s[6].x, 639);
    EXPECT_EQ(s[6].y, 479);
    EXPECT_EQ(s[6].action, MouseAction::PressLeft);
    EXPECT_EQ(s[7].action, MouseAction::Release);
    EXPECT_EQ(s[8].kind, Kind::Shot);
    EXPECT_EQ(s[8].file, "out.png");
    EXPECT_EQ(s[9].kind, Kind::Dump);
    // Quotes let a file name hold a space; an unquoted name is taken as it stands.
    EXPECT_EQ(s[9].file, "my screen.txt");
    EXPECT_EQ(s[9].line, 12);
}

TEST(KeyScriptTest, ParsesAnswerAndStop) {
    const KeyScript script =
        parseKeyScript("answer \"exists. Replace it?\" y\nanswer \"\xC3\xA9t\xC3\xA9\" Enter\nstop\n", "s.txt");
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, Kind::Answer);
    EXPECT_EQ(script.steps[0].question, "exists. Replace it?");
    // The answer keeps the question text to match and the keys to type: y gives 0x1579.
    EXPECT_EQ(script.steps[0].keys, std::vector<uint16_t>({0x1579}));
    EXPECT_EQ(script.steps[1].question, "\x82t\x82");  // code page 437, as the screen holds it
    EXPECT_EQ(script.steps[2].kind, Kind::Stop);
}

TEST(KeyScriptTest, ParsesHold) {
    const KeyScript script = parseKeyScript("hold shift\nhold ctrl+shift+alt\nhold none\n", "s.txt");
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, Kind::Hold);
    // Held keys combine into one flag byte: shift alone gives 0x02, all three give 0x0E, and none
    // gives 0.
    EXPECT_EQ(script.steps[0].held, 0x02);
    EXPECT_EQ(script.steps[1].held, 0x0E);
    EXPECT_EQ(script.steps[2].held, 0x00);
}

struct BadScript {
    const char* text;
    const char* message;  // expected what(), file and line included
};

class KeyScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

// The whole what() text must match, file and line included.
TEST_P(KeyScriptErrorTest, NamesFileAndLine) {
    try {
        parseKeyScript(GetParam().text, "s.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const KeyScriptError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, KeyScriptErrorTest,
    ::testing::Values(BadScript{"key Enter\npress Enter\n", "s.txt:2: unknown step 'press'"},
                      BadScript{"\n\nkey Entr\n", "s.txt:3: unknown key name 'Entr'"},
                      BadScript{"key\n", "s.txt:1: key: missing argument"},
                      BadScript{"key Enter 0\n", "s.txt:1: count 0 out of range 1..10000"},
                      BadScript{"key Enter x\n", "s.txt:1: bad count 'x'"},
                      BadScript{"key Enter 2 3\n", "s.txt:1: key: unexpected '3'"},
                      BadScript{"text abc\n", "s.txt:1: text: the characters go in double quotes"},
                      BadScript{"text \"abc\n", "s.txt:1: missing closing quote"},
                      BadScript{"text \"a\\n\"\n", "s.txt:1: unknown escape \\n (only \\\" and \\\\)"},
                      BadScript{"text \"a\tb\"\n", "s.txt:1: text: cannot type '\t'"},
                      BadScript{"text \"\xE2\x82\xAC\"\n", "s.txt:1: text: cannot type '\xE2\x82\xAC'"},
                      BadScript{"text \"\xFF\"\n", "s.txt:1: text: not valid UTF-8"},
                      BadScript{"wait\n", "s.txt:1: wait: missing argument"},
                      BadScript{"wait -1\n", "s.txt:1: bad number of seconds '-1'"},
                      BadScript{"wait 1.2.3\n", "s.txt:1: bad number of seconds '1.2.3'"},
                      BadScript{"wait 1e3\n", "s.txt:1: bad number of seconds '1e3'"},
                      BadScript{"wait 99999999\n", "s.txt:1: wait 99999999 is too long (at most 9999999 seconds)"},
                      BadScript{"mouse 10\n", "s.txt:1: mouse: missing argument"},
                      BadScript{"mouse 10 -2\n", "s.txt:1: bad y '-2'"},
                      BadScript{"mouse 10 20 double\n",
                                "s.txt:1: unknown mouse button 'double' (left, right, middle or release)"},
                      BadScript{"hold shift+meta\n", "s.txt:1: unknown key to hold 'meta' (shift, ctrl, alt or none)"},
                      BadScript{"hold shift+\n", "s.txt:1: unknown key to hold '' (shift, ctrl, alt or none)"},
                      BadScript{"shot\n", "s.txt:1: shot: missing argument"},
                      BadScript{"dump a.txt b.txt\n", "s.txt:1: dump: unexpected 'b.txt'"},
                      BadScript{"answer y\n", "s.txt:1: answer: missing argument"},
                      BadScript{"answer Replace y\n", "s.txt:1: answer: the question's text goes in double quotes"},
                      BadScript{"answer \"Replace\" Yes\n", "s.txt:1: unknown key name 'Yes'"},
                      BadScript{"stop now\n", "s.txt:1: stop: unexpected 'now'"},
                      BadScript{"stop\n\nkey Enter\n", "s.txt:3: no step may follow stop"}),
    [](const auto& p) {
        // The script's text, with bytes that are not plain ASCII shown by their code.
        std::string shown;
        // A newline becomes a space, and any other byte outside printable ASCII becomes " x<code>
        // ".
        for (unsigned char c : std::string_view(p.param.text)) {
            if (c == '\n')
                shown += ' ';
            else if (c < 0x20 || c >= 0x7F)
                shown += " x" + std::to_string(int(c)) + " ";
            else
                shown += char(c);
        }
        // The index keeps two scripts that print alike from getting the same test name.
        return test_support::paramName(shown + " " + std::to_string(p.index));
    });

TEST(KeyScriptTest, LoadNamesAFileThatCannotBeRead) {
    EXPECT_THROW(
        {
            try {
                loadKeyScript("/nonexistent/velk-script.txt");
            } catch (const KeyScriptError& e) {
                // rfind from position 0 checks that the message begins with the path; the catch
                // rethrows so that EXPECT_THROW still sees the type.
                EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/velk-script.txt: cannot be read", 0), 0u);
                throw;
            }
        },
        KeyScriptError);
}

}  // namespace
}  // namespace host
