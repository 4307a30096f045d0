/*
 * Tests the readers for the [VELKSD] configuration section: each key's default, and how values are
 * trimmed, capped or refused. It checks that the sample file sets every key to its default, and it
 * exercises loadConfig, saveConfig and readHeader on real files in a scratch directory.
 */
#include "designio/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fixtures.h"
#include "support/param_name.h"

namespace designio {
namespace {

platform::Ini config(const std::string& lines) { return platform::iniparse("[VELKSD]\r\n" + lines, "VELKSD"); }

// Every key but DEFAULTFILE at its default.
void expectDefaults(const platform::Ini& ini) {
    EXPECT_EQ(timeScreenSaver(ini), 60);
    EXPECT_TRUE(allowSound(ini));
    EXPECT_EQ(indentWidth(ini), 3);
    EXPECT_EQ(cabFile(ini), "cab.txt");
    EXPECT_TRUE(localGetList(ini));
    EXPECT_FALSE(utf8Code(ini));
    EXPECT_FALSE(lfLineEnds(ini));
}

// A default Ini stands for a missing file, and a section holding only DEFAULTFILE stands for
// missing keys; both must give every default. DEFAULTFILE itself defaults to noname and is
// trimmed.
TEST(Config, DefaultsWhenKeysOrFileAreMissing) {
    for (const platform::Ini& ini : {platform::Ini{}, config("DEFAULTFILE=DEMO\r\n")}) expectDefaults(ini);
    EXPECT_EQ(defaultFile(std::nullopt), "noname");
    EXPECT_EQ(defaultFile(config("DEFAULTFILE=  SCREEN   \r\n")), "SCREEN");
}

// Negative and non-numeric screen-saver times read as 0. An empty ALLOWSOUND counts as no, and
// keys match in any case. INDENT takes its leading number and is capped at kMaxIndent when it
// overflows, and # starts a comment inside a value.
TEST(Config, ValuesAsTheyAreRead) {
    EXPECT_EQ(timeScreenSaver(config("TIMESCREENSAVER=0\r\n")), 0);
    EXPECT_EQ(timeScreenSaver(config("TIMESCREENSAVER=5\r\n")), 5);
    EXPECT_EQ(timeScreenSaver(config("TIMESCREENSAVER=-5\r\n")), 0);
    EXPECT_EQ(timeScreenSaver(config("TIMESCREENSAVER=soon\r\n")), 0);
    EXPECT_FALSE(allowSound(config("ALLOWSOUND=no\r\n")));
    EXPECT_TRUE(allowSound(config("allowsound= yes \r\n")));
    EXPECT_FALSE(allowSound(config("ALLOWSOUND=\r\n")));
    EXPECT_EQ(indentWidth(config("INDENT=8 blanks\r\n")), 8);
    EXPECT_EQ(indentWidth(config("INDENT=99999999999\r\n")), kMaxIndent);
    EXPECT_EQ(cabFile(config("CABFILE=HEAD.TXT#the header\r\n")), "HEAD.TXT");
}

// examples/velksd.ini names every key with its default, and a user who copies
// it gets the same program as without it.
TEST(Config, TheSampleFileSetsEveryKeyToItsDefault) {
    // The test fails, rather than skips, when the source directory is not set in the environment.
    const char* source = std::getenv("VELK_SOURCE_DIR");
    ASSERT_TRUE(source) << "VELK_SOURCE_DIR is not set";
    std::ifstream in(std::string(source) + "/examples/velksd.ini", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Every LF in the sample must follow a CR; at > 0 also catches an LF as the very first byte.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line without CR LF at byte " << at;
    const platform::Ini ini = platform::iniparse(text, "VELKSD");
    ASSERT_TRUE(ini);
    const std::string_view keys[] = {kKeyDefaultFile, kKeyTimeScreenSaver, kKeyAllowSound, kKeyIndent,
                                     kKeyCabFile,     kKeyLocalGetList,    kKeyEncoding,   kKeyLineEnd};
    // The section must hold exactly these eight keys, in this order, each with a non-empty
    // comment, so a new key has to be added to both the sample and this list.
    ASSERT_EQ(ini->keys.size(), std::size(keys)) << "one line per key, nothing else in the section";
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(ini->keys[i], keys[i]);
        EXPECT_FALSE(ini->comments[i].empty()) << keys[i];
    }
    EXPECT_EQ(defaultFile(ini), "noname");
    expectDefaults(ini);
}

// ENCODING and LINEEND in any case; a value not known is the default.
struct CodeFormCase {
    std::string line;
    bool utf8, lf;
};

class CodeFormTest : public testing::TestWithParam<CodeFormCase> {};

// Each case sets one key, and the other keeps its default of false.
TEST_P(CodeFormTest, Reads) {
    const platform::Ini ini = config(GetParam().line + "\r\n");
    EXPECT_EQ(utf8Code(ini), GetParam().utf8);
    EXPECT_EQ(lfLineEnds(ini), GetParam().lf);
}

// Values are trimmed and compared in any case. UTF8 and UTF-8 both select UTF-8, and text after #
// is ignored. CP437, UTF16, an empty value, CRLF, CR and L F fall back to the defaults.
INSTANTIATE_TEST_SUITE_P(
    Config, CodeFormTest,
    testing::Values(CodeFormCase{"ENCODING=UTF8", true, false}, CodeFormCase{"encoding= utf-8 ", true, false},
                    CodeFormCase{"ENCODING=Utf8#modern", true, false}, CodeFormCase{"ENCODING=CP437", false, false},
                    CodeFormCase{"ENCODING=UTF16", false, false}, CodeFormCase{"ENCODING=", false, false},
                    CodeFormCase{"LINEEND=LF", false, true}, CodeFormCase{"lineend=lf", false, true},
                    CodeFormCase{"LINEEND=CRLF", false, false}, CodeFormCase{"LINEEND=CR", false, false},
                    CodeFormCase{"LINEEND=L F", false, false}),
    [](const auto& p) { return test_support::paramName(p.param.line); });

class ConfigFileTest : public test::ScratchDir {};

// saveConfig writes the chosen design name back only when the file already has DEFAULTFILE. It
// writes the value after one blank and keeps the other lines as they were.
TEST_F(ConfigFileTest, DefaultFileIsRememberedOnlyWhenTheFileHasTheKey) {
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname\r\nINDENT=2\r\n");
    platform::Ini ini = loadConfig(files()).value();
    ASSERT_TRUE(saveConfig(files(), ini, "SCREEN"));
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE= SCREEN\r\nINDENT=2\r\n");
    EXPECT_EQ(defaultFile(loadConfig(files()).value()), "SCREEN");

    put("velksd.ini", "[VELKSD]\r\nINDENT=2\r\n");
    ini = loadConfig(files()).value();
    ASSERT_TRUE(saveConfig(files(), ini, "SCREEN"));
    EXPECT_EQ(defaultFile(loadConfig(files()).value()), "noname");

    // With no file, loadConfig still succeeds but gives an empty Ini, and saving it reports
    // success without creating a file.
    std::filesystem::remove(dir_ / "velksd.ini");
    ini = loadConfig(files()).value();
    EXPECT_FALSE(ini);
    EXPECT_TRUE(saveConfig(files(), ini, "SCREEN"));
    EXPECT_EQ(fileCount(), 0u);

    // A name holding "#" is not kept: the file stays as it was.
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
    ini = loadConfig(files()).value();
    const platform::FileResult refused = saveConfig(files(), ini, "A#B");
    EXPECT_FALSE(refused);
    // The refusal's reason quotes the # character.
    EXPECT_NE(refused.reason().find("\"#\""), std::string::npos) << refused.reason();
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
}

// The header is not cut to a first block: a line of 70000 bytes is read in full, and its two LF
// ends become CR LF, adding two bytes. A missing file gives an empty header, but a directory with
// that name fails the read.
TEST_F(ConfigFileTest, TheHeaderIsReadWholeOrNotAtAll) {
    const std::string big = "* " + std::string(70000, '-') + "\n* FUNCTION VELKSD() is below\n";
    put("cab.txt", big);
    platform::Result<std::string> header = readHeader(files(), std::nullopt);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size(), big.size() + 2);
    EXPECT_TRUE(header->ends_with("* FUNCTION VELKSD() is below\r\n"));
    std::filesystem::remove(dir_ / "cab.txt");
    header = readHeader(files(), std::nullopt);
    ASSERT_TRUE(header);  // no header file: no header
    EXPECT_EQ(*header, "");
    std::filesystem::create_directory(dir_ / "cab.txt");
    EXPECT_FALSE(readHeader(files(), std::nullopt));
}

}  // namespace
}  // namespace designio
