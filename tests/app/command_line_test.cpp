/*
 * Tests parseCommandLine by feeding it argument vectors, without a program name, and comparing
 * results. The parameterized suite turns each CommandLine into one pipe-separated line with
 * summary, so a single expected string covers the action, the command, the positional arguments
 * and the options summary prints. The later TESTs check, one by one, the fields summary leaves
 * out, such as recovery, function, strict, json, harbour, all, utf8, lf, fields, table and record.
 * They keep their error cases as argument/message pairs. One test reads the manual page and checks
 * that each command and option word found in usageText appears in it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include "support/param_name.h"

namespace app {
namespace {

// The parse in one line: "command|arg,arg|-o OUT|headless|script|no-vesa|mode",
// then "|dump FILE" and "|ansi FILE" when --dump and --ansi are given.
std::string summary(const CommandLine& line) {
    // Help, Version and Error return before any option is read, so these cases compare only the
    // action or the error message and ignore whatever options were also filled in.
    if (line.action == CommandLine::Action::Help) return "help";
    if (line.action == CommandLine::Action::Version) return "version";
    if (line.action == CommandLine::Action::Error) return "error: " + line.error;
    const Options& o = line.options;
    std::ostringstream s;
    s << o.command << '|';
    // Arguments are joined with a comma only before the second and later ones, so an empty list
    // leaves the field empty: {} gives "||-|-|-|-|-", an empty command followed by empty
    // arguments.
    for (size_t i = 0; i < o.args.size(); ++i) s << (i ? "," : "") << o.args[i];
    // Each absent value or false flag prints "-", so every column keeps its place; {"render",
    // "-o", "a.png", "A.PRF"} gives "render|A.PRF|a.png|-|-|-|-".
    s << '|' << o.output.value_or("-") << '|' << (o.headless ? "headless" : "-") << '|' << o.script.value_or("-") << '|'
      << (o.noVesa ? "no-vesa" : "-") << '|';
    // A present mode prints its value, as 4 in the demo-terminal case; it does not apply to the
    // other cases, which print "-".
    if (o.mode)
        s << *o.mode;
    else
        s << '-';
    // The dump and ansi fields are appended only when set, so most cases keep exactly seven fields
    // and only render cases grow an eighth.
    if (o.dump) s << "|dump " << *o.dump;
    if (o.ansi) s << "|ansi " << *o.ansi;
    return s.str();
}

// One case: the raw arguments and the summary string expected for them, or "error: " followed by
// the exact message.
struct Case {
    std::vector<std::string> args;
    const char* expected;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    std::string shown;
    // The arguments are joined with leading spaces so a failure shows the command line that
    // produced it.
    for (const auto& a : GetParam().args) shown += " " + a;
    EXPECT_EQ(summary(parseCommandLine(GetParam().args)), GetParam().expected) << "velksd" << shown;
}

// The cases show that options may come before or after the design and that "--name=value" equals
// "--name value". After "--", a word such as "list" is read as a design, not a command. --help and
// --version win over anything else on the line, even a missing design, as in "run --version
// A.PRF".
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        Case{{}, "||-|-|-|-|-"}, Case{{"SCREEN.PRF"}, "|SCREEN.PRF|-|-|-|-|-"},
        Case{{"--headless", "--script", "s.txt", "A.PRF"}, "|A.PRF|-|headless|s.txt|-|-"},
        Case{{"A.PRF", "--script=s.txt", "--headless", "--no-vesa"}, "|A.PRF|-|headless|s.txt|no-vesa|-"},
        Case{{"generate", "A.PRF"}, "generate|A.PRF|-|-|-|-|-"},
        Case{{"generate", "A.PRF", "-o", "OUT.PRG"}, "generate|A.PRF|OUT.PRG|-|-|-|-"},
        Case{{"list", "A.PRF"}, "list|A.PRF|-|-|-|-|-"},
        Case{{"render", "-o", "a.png", "A.PRF"}, "render|A.PRF|a.png|-|-|-|-"},
        Case{{"render", "A.PRF", "-o", "a.png", "--dump", "a.txt"}, "render|A.PRF|a.png|-|-|-|-|dump a.txt"},
        Case{{"render", "A.PRF", "-o", "a.png", "--dump"}, "error: --dump: missing file name"},
        Case{{"generate", "A.PRF", "--dump", "a.txt"}, "error: generate: --dump does not apply"},
        Case{{"demo-terminal", "--no-vesa", "--mode", "4"}, "demo-terminal||-|-|-|no-vesa|4"},
        Case{{"run", "A.PRF", "--headless", "--script", "s.txt"}, "run|A.PRF|-|headless|s.txt|-|-"},
        Case{{"run"}, "error: run: missing DESIGN"}, Case{{"run", "A.PRF", "-o", "x"}, "error: run: -o does not apply"},
        Case{{"--", "list"}, "|list|-|-|-|-|-"}, Case{{"A.PRF", "list"}, "error: unexpected 'list'"},
        Case{{"help"}, "help"}, Case{{"gen", "CUST.PRF"}, "error: unknown command 'gen'"},
        Case{{"--recovery"}, "error: --recovery applies to the designer run headless (the window keeps one anyway)"},
        Case{{"generate", "A.PRF", "--recovery"},
             "error: generate: --recovery applies to the designer run headless (the window keeps one anyway)"},
        Case{{"generate", "--help"}, "help"}, Case{{"--frobnicate"}, "error: unknown option '--frobnicate'"},
        Case{{"--headless"}, "error: --headless needs --script FILE"},
        Case{{"--script", "s.txt"}, "error: --script needs --headless"},
        Case{{"--headless", "--script"}, "error: --script: missing file name"},
        Case{{"--headless", "--headless"}, "error: --headless: given twice or with a value"},
        Case{{"generate"}, "error: generate: missing DESIGN"},
        Case{{"generate", "A.PRF", "B.PRF"},
             "error: generate: several designs need -o OUT (or -o - for standard output)"},
        Case{{"list", "A.PRF", "-o", "x"}, "error: list: -o does not apply"},
        Case{{"render", "A.PRF"}, "error: render: needs -o FILE, --dump FILE or --ansi FILE"},
        Case{{"render", "A.PRF", "--ansi", "a.ans"}, "render|A.PRF|-|-|-|-|-|ansi a.ans"},
        Case{{"render", "A.PRF", "--dump=a.txt"}, "render|A.PRF|-|-|-|-|-|dump a.txt"},
        Case{{"list", "A.PRF", "--ansi", "a.ans"}, "error: list: --ansi does not apply"},
        Case{{"--version"}, "version"}, Case{{"run", "--version", "A.PRF"}, "version"},
        Case{{"generate", "A.PRF", "--no-vesa"}, "error: generate: --no-vesa does not apply"},
        Case{{"A.PRF", "--mode", "4"}, "error: --mode does not apply"},
        Case{{"demo-terminal", "--mode", "x4"}, "error: --mode: bad number 'x4'"},
        Case{{"demo-terminal", "--mode"}, "error: --mode: missing number"},
        Case{{"demo-terminal", "A.PRF"}, "error: demo-terminal: unexpected 'A.PRF'"}),
    [](const auto& p) {
        std::string line;
        // Names each case from its arguments. "--" is spelled EndOfOptions and the empty vector
        // becomes NoArguments before the line goes to paramName.
        for (const auto& a : p.param.args) line += " " + (a == "--" ? std::string("EndOfOptions") : a);
        return test_support::paramName(line.empty() ? "NoArguments" : line);
    });

TEST(CommandLine, RecoveryInAHeadlessDesigner) {
    // --recovery is accepted with the headless designer and no command; the parameterized cases
    // show that it is refused without --headless and with generate.
    const CommandLine line = parseCommandLine({"--headless", "--script", "s.keys", "--recovery", "A.PRF"});
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_TRUE(line.options.recovery);
    // Without --recovery the flag stays false, even with --headless and --script given.
    EXPECT_FALSE(parseCommandLine({"--headless", "--script", "s.keys"}).options.recovery);
}

TEST(CommandLine, ImportOptions) {
    // import takes one SOURCE; --function uses the equals form here, and -o names the design
    // written.
    const CommandLine line = parseCommandLine({"import", "OLD.PRG", "--function=Edit", "--strict", "-o", "NEW.PRF"});
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_EQ(line.options.command, "import");
    EXPECT_EQ(line.options.args, std::vector<std::string>{"OLD.PRG"});
    EXPECT_EQ(line.options.function, "Edit");
    EXPECT_TRUE(line.options.strict);
    EXPECT_EQ(line.options.output, "NEW.PRF");
    // Only the error text is compared in this list; the action is not checked, unlike the table
    // loop further down.
    const std::pair<std::vector<std::string>, const char*> errors[] = {
        {{"import"}, "import: missing SOURCE"},
        {{"import", "A.PRG", "--function"}, "--function: missing name"},
        {{"import", "A.PRG", "--strict", "--strict"}, "--strict: given twice or with a value"},
        {{"list", "A.PRF", "--function", "F"}, "list: --function does not apply"},
        {{"list", "A.PRF", "--strict"}, "list: --strict does not apply"},
    };
    // args[0] is streamed as context, which here is the command name.
    for (const auto& [args, error] : errors) EXPECT_EQ(parseCommandLine(args).error, error) << args[0];
}

TEST(CommandLine, CheckAndStrictGenerate) {
    // check takes --json as a bare flag; "--json=yes" fails with the same message as a flag given
    // twice.
    const CommandLine check = parseCommandLine({"check", "A.PRF", "--json"});
    ASSERT_EQ(check.action, CommandLine::Action::Run) << check.error;
    EXPECT_EQ(check.options.command, "check");
    EXPECT_TRUE(check.options.json);
    // generate accepts --strict, which check refuses, while check's --json is refused by generate.
    const CommandLine generate = parseCommandLine({"generate", "A.PRF", "--strict"});
    ASSERT_EQ(generate.action, CommandLine::Action::Run) << generate.error;
    EXPECT_TRUE(generate.options.strict);
    const std::pair<std::vector<std::string>, const char*> errors[] = {
        {{"check"}, "check: missing DESIGN"},
        {{"check", "A.PRF", "B.PRF"}, "check: unexpected 'B.PRF'"},
        {{"check", "A.PRF", "-o", "X"}, "check: -o does not apply"},
        {{"check", "A.PRF", "--strict"}, "check: --strict does not apply"},
        {{"generate", "A.PRF", "--json"}, "generate: --json does not apply"},
        {{"check", "A.PRF", "--json=yes"}, "--json: given twice or with a value"},
    };
    for (const auto& [args, error] : errors) EXPECT_EQ(parseCommandLine(args).error, error) << args.back();
}

TEST(CommandLine, ConvertAndText) {
    // convert takes exactly two positionals, IN then OUT, and no -o; a third word is reported as
    // unexpected.
    const CommandLine convert = parseCommandLine({"convert", "A.PRF", "a.vsd"});
    ASSERT_EQ(convert.action, CommandLine::Action::Run) << convert.error;
    EXPECT_EQ(convert.options.args, (std::vector<std::string>{"A.PRF", "a.vsd"}));
    // text takes one DESIGN and refuses --json.
    const CommandLine text = parseCommandLine({"text", "A.PRF"});
    ASSERT_EQ(text.action, CommandLine::Action::Run) << text.error;
    EXPECT_EQ(text.options.command, "text");
    const std::pair<std::vector<std::string>, const char*> errors[] = {
        {{"convert"}, "convert: missing IN"},
        {{"convert", "A.PRF"}, "convert: missing OUT"},
        {{"convert", "A.PRF", "B", "C"}, "convert: unexpected 'C'"},
        {{"convert", "A.PRF", "B", "-o", "C"}, "convert: -o does not apply"},
        {{"text"}, "text: missing DESIGN"},
        {{"text", "A.PRF", "--json"}, "text: --json does not apply"},
    };
    for (const auto& [args, error] : errors) EXPECT_EQ(parseCommandLine(args).error, error) << args.back();
}

TEST(CommandLine, ManyScreens) {
    // generate takes several designs of either kind, binary or text, once -o is given; "-" is
    // stored as the output verbatim.
    const CommandLine generate = parseCommandLine({"generate", "A.PRF", "B.vsd", "-o", "-", "--harbour"});
    ASSERT_EQ(generate.action, CommandLine::Action::Run) << generate.error;
    EXPECT_EQ(generate.options.args, (std::vector<std::string>{"A.PRF", "B.vsd"}));
    EXPECT_EQ(generate.options.output, "-");
    EXPECT_TRUE(generate.options.harbour);
    // import --all takes a folder through -o.
    const CommandLine import = parseCommandLine({"import", "OLD.PRG", "--all", "-o", "screens"});
    ASSERT_EQ(import.action, CommandLine::Action::Run) << import.error;
    EXPECT_TRUE(import.options.all);
    EXPECT_EQ(parseCommandLine({"generate", "A.PRF", "--function", "CustEdit"}).options.function, "CustEdit");
    // With several designs, --function is refused because it names only one function. For import
    // --all, "-o -" counts as having no folder. render refuses "-o -".
    const std::pair<std::vector<std::string>, const char*> errors[] = {
        {{"generate", "A.PRF", "B.PRF"}, "generate: several designs need -o OUT (or -o - for standard output)"},
        {{"generate", "A.PRF", "B.PRF", "-o", "X.PRG", "--function", "F"},
         "generate: --function names one function; several designs are named by FUNCTIONNAME or their files"},
        {{"import", "A.PRG", "--all"}, "import: --all needs -o FOLDER"},
        {{"import", "A.PRG", "--all", "-o", "-"}, "import: --all needs -o FOLDER"},
        {{"import", "A.PRG", "--all", "-o", "D", "--function", "F"},
         "import: --all reads every function; --function does not apply"},
        {{"render", "A.PRF", "-o", "-"}, "render: -o - does not apply"},
        {{"import", "A.PRG", "--harbour"}, "import: --harbour does not apply"},
        {{"generate", "A.PRF", "--all"}, "generate: --all does not apply"},
    };
    for (const auto& [args, error] : errors) EXPECT_EQ(parseCommandLine(args).error, error) << args.back();
}

TEST(CommandLine, EncodingAndLineEndOptions) {
    // Options may come before the design; generate sets both --lf and --utf8.
    const CommandLine generate = parseCommandLine({"generate", "--lf", "A.PRF", "--utf8"});
    ASSERT_EQ(generate.action, CommandLine::Action::Run) << generate.error;
    EXPECT_TRUE(generate.options.utf8);
    EXPECT_TRUE(generate.options.lf);
    // import takes --utf8 but refuses --lf, so lf stays false here.
    const CommandLine import = parseCommandLine({"import", "A.PRG", "--utf8"});
    ASSERT_EQ(import.action, CommandLine::Action::Run) << import.error;
    EXPECT_TRUE(import.options.utf8);
    EXPECT_FALSE(import.options.lf);
    // Without a command, --utf8 is refused with no command prefix. A flag given with "=yes" fails
    // like one given twice.
    const std::pair<std::vector<std::string>, const char*> errors[] = {
        {{"import", "A.PRG", "--lf"}, "import: --lf does not apply"},
        {{"check", "A.PRF", "--utf8"}, "check: --utf8 does not apply"},
        {{"list", "A.PRF", "--lf"}, "list: --lf does not apply"},
        {{"A.PRF", "--utf8"}, "--utf8 does not apply"},
        {{"generate", "A.PRF", "--utf8", "--utf8"}, "--utf8: given twice or with a value"},
        {{"generate", "A.PRF", "--lf=yes"}, "--lf: given twice or with a value"},
    };
    for (const auto& [args, error] : errors) EXPECT_EQ(parseCommandLine(args).error, error) << args.back();
}

// The manual page names every command and option that --help names.
TEST(CommandLine, TheManualPageCoversTheHelpText) {
    // A missing VELK_SOURCE_DIR fails this test rather than skipping it.
    const char* source = std::getenv("VELK_SOURCE_DIR");
    ASSERT_TRUE(source) << "VELK_SOURCE_DIR is not set";
    std::ifstream in(std::string(source) + "/man/velksd.1");
    ASSERT_TRUE(in);
    std::string page{std::istreambuf_iterator<char>(in), {}};
    // roff writes a minus as "\-".
    for (size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
    std::istringstream help(usageText());
    std::set<std::string> words;
    // The help text is split on whitespace, and trailing "[]|," and a leading "[" are stripped, so
    // "[--json]" becomes "--json". Only words starting with "-" and the nine listed commands are
    // kept, and the set drops repeats.
    for (std::string word; help >> word;) {
        while (!word.empty() && std::string("[]|,").find(word.back()) != std::string::npos) word.pop_back();
        while (!word.empty() && std::string("[").find(word.front()) != std::string::npos) word.erase(0, 1);
        if (word.starts_with("-") || word == "generate" || word == "list" || word == "render" || word == "run" ||
            word == "import" || word == "demo-terminal" || word == "check" || word == "convert" || word == "text")
            words.insert(word);
    }
    // The floor of 23 fails the test if the loop extracts fewer words than nine commands plus
    // fourteen options.
    EXPECT_GE(words.size(), 23u);  // nine commands and fourteen options
    // A plain substring search: a word passes wherever it occurs in the page, including inside a
    // longer word.
    for (const std::string& word : words) EXPECT_NE(page.find(word), std::string::npos) << word;
}

TEST(CommandLine, TableOptions) {
    // quick takes one TABLE; the --fields value is kept as the single string given, commas
    // included.
    const CommandLine quick = parseCommandLine({"quick", "CUST.DBF", "--fields", "NAME,CITY", "-o", "C.PRF"});
    ASSERT_EQ(quick.action, CommandLine::Action::Run) << quick.error;
    EXPECT_EQ(quick.options.fields, "NAME,CITY");
    EXPECT_EQ(quick.options.output, "C.PRF");
    // --table uses the equals form, and --record is parsed to the number 2.
    const CommandLine run = parseCommandLine({"run", "C.PRF", "--table=CUST.DBF", "--record", "2"});
    ASSERT_EQ(run.action, CommandLine::Action::Run) << run.error;
    EXPECT_EQ(run.options.table, "CUST.DBF");
    EXPECT_EQ(run.options.record, 2);
    // --record needs --table, and "0" is refused as a bad number.
    const std::pair<std::vector<std::string>, const char*> errors[] = {
        {{"quick"}, "quick: missing TABLE"},
        {{"run", "C.PRF", "--record", "2"}, "run: --record needs --table FILE"},
        {{"run", "C.PRF", "--table", "T.DBF", "--record", "0"}, "--record: bad number '0'"},
        {{"generate", "C.PRF", "--table", "T.DBF"}, "generate: --table does not apply"},
        {{"check", "C.PRF", "--fields", "A"}, "check: --fields does not apply"},
        {{"check", "C.PRF", "--table"}, "--table: missing file name"},
    };
    // This loop also asserts that each failure yields the Error action, not just the message.
    for (const auto& [args, message] : errors) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.action, CommandLine::Action::Error) << message;
        EXPECT_EQ(line.error, message);
    }
}

}  // namespace
}  // namespace app
