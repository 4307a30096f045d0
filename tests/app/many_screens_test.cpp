// Many screens in one program: function names, several designs in one
// source, Harbour's frames, standard output, and a legacy source imported
// function by function.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/batch_commands.h"
#include "app/check_command.h"
#include "designio/designfile.h"
#include "designio/fixtures.h"
#include "platform/codepage.h"

namespace app {
namespace {

using namespace designio;
using test_support::designBytes;

// Fixture that runs generateCommand in the scratch directory and keeps its messages and its
// standard output for the assertions that follow.
class ManyScreens : public test::ScratchDir {
protected:
    // Both streams are emptied before each call, so a test only ever sees the text of its latest
    // run. out_ receives the code when the output is "-".
    int generate(const std::vector<std::string>& designs, const std::optional<std::string>& output,
                 CodeFlags flags = {}) {
        messages_.str("");
        out_.str("");
        return generateCommand(dir_, designs, output, messages_, flags, &out_);
    }
    // Reads examples/CUSTOMER.PRF as raw bytes. If VELK_SOURCE_DIR is unset, it records a failure
    // and falls back to the current directory, so the result may be empty.
    std::string exampleSource() const {
        const char* source = std::getenv("VELK_SOURCE_DIR");
        EXPECT_TRUE(source) << "VELK_SOURCE_DIR is not set";
        std::ifstream in(std::filesystem::path(source ? source : ".") / "examples" / "CUSTOMER.PRF", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ostringstream messages_, out_;
};

TEST_F(ManyScreens, FunctionNamesFromTheFlagTheSettingAndTheFiles) {
    put("A.PRF", designBytes(test::exampleDesign()));
    put("custedit.prf", designBytes(test::exampleDesign()));
    // The fifth CodeFlags field names the function directly, spelled as given.
    ASSERT_EQ(generate({"A.PRF"}, "A.PRG", CodeFlags{false, false, false, false, "CustEdit"}), kExitDone);
    EXPECT_TRUE(get("A.PRG").starts_with("FUNCTION CustEdit()\r\n"));
    // With FUNCTIONNAME=FILE, the name comes from the design's file name in upper case:
    // custedit.prf gives CUSTEDIT. With no output given, the code lands in custedit.prg beside the
    // design.
    put("velksd.ini", "[VELKSD]\r\nFUNCTIONNAME=FILE\r\n");
    ASSERT_EQ(generate({"custedit.prf"}, std::nullopt), kExitDone);
    EXPECT_TRUE(get("custedit.prg").starts_with("FUNCTION CUSTEDIT()\r\n"));
    put("velksd.ini", "[VELKSD]\r\nFUNCTIONNAME=Screen1\r\n");
    // Output "-" sends the code to out_ instead of a file, and the "generated" note stays out of
    // the messages.
    ASSERT_EQ(generate({"A.PRF"}, "-"), kExitDone);
    EXPECT_TRUE(out_.str().starts_with("FUNCTION Screen1()\r\n")) << "-o - writes the code to standard output";
    EXPECT_EQ(messages_.str().find("generated"), std::string::npos) << messages_.str();

    // Refused as the compiler would refuse it; warned where it cuts.
    EXPECT_EQ(generate({"A.PRF"}, "B.PRG", CodeFlags{false, false, false, false, "2nd"}), kExitFileError);
    // A refused name must leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "B.PRG"));
    // A name longer than ten characters is still accepted, but the warning shows where it cuts:
    // CustomerEditor keeps its first ten characters, CustomerEd.
    EXPECT_EQ(generate({"A.PRF"}, "B.PRG", CodeFlags{false, false, false, false, "CustomerEditor"}), kExitDone);
    EXPECT_NE(messages_.str().find("warning: Clipper tells function names apart by their first 10 characters: "
                                   "CustomerEditor is CustomerEd"),
              std::string::npos)
        << messages_.str();
}

TEST_F(ManyScreens, SeveralDesignsMakeOneSourceWithDistinctFunctions) {
    // The text of cab.txt is expected once, at offset 0 of the combined source, not once per
    // design.
    put("cab.txt", "* the program's header\r\n");
    put("ORDERS.PRF", designBytes(test::exampleDesign()));
    put("CUSTOMER.PRF", exampleSource());
    put("other.vsd", "velksd design 1\nfunction=\"Totals\"\nread\n");
    ASSERT_EQ(generate({"ORDERS.PRF", "CUSTOMER.PRF", "other.vsd"}, "SCREENS.PRG"), kExitDone) << messages_.str();
    const std::string code = get("SCREENS.PRG");
    EXPECT_EQ(code.find("* the program's header"), 0u);
    EXPECT_EQ(code.find("* the program's header", 1), std::string::npos) << "one header";
    // Functions follow the order the designs were given in. Binary designs take their file stem,
    // and the text design takes its own function= line.
    const size_t orders = code.find("FUNCTION ORDERS()"), customer = code.find("FUNCTION CUSTOMER()"),
                 totals = code.find("FUNCTION Totals()");
    EXPECT_LT(orders, customer);
    EXPECT_LT(customer, totals);
    EXPECT_NE(totals, std::string::npos) << "a text design names its own function";
    // No design falls back to the default VELKSD name here.
    EXPECT_EQ(code.find("FUNCTION VELKSD()"), std::string::npos);

    // Two designs giving one name, as Clipper tells names apart: refused, both named.
    put("velksd.ini", "[VELKSD]\r\nFUNCTIONNAME=Screen\r\n");
    // The file is pre-filled so that the check below proves a refused run leaves the existing
    // output untouched.
    put("SCREENS.PRG", "old");
    EXPECT_EQ(generate({"ORDERS.PRF", "CUSTOMER.PRF"}, "SCREENS.PRG"), kExitFileError);
    EXPECT_NE(messages_.str().find("ORDERS.PRF and CUSTOMER.PRF both give FUNCTION Screen()"), std::string::npos)
        << messages_.str();
    EXPECT_EQ(get("SCREENS.PRG"), "old");
}

TEST_F(ManyScreens, HarbourCodeComesBackAsTheSameDesign) {
    const std::vector<std::pair<std::string, std::string>> designs = {
        {"EXAMPLE.PRF", designBytes(test::exampleDesign())}, {"CUSTOMER.PRF", exampleSource()}};
    for (const auto& [name, bytes] : designs) {
        SCOPED_TRACE(name);
        put(name, bytes);
        // The fourth CodeFlags field is set for Harbour output, which this test expects to use LF
        // line ends and UTF-8 text.
        ASSERT_EQ(generate({name}, "H.PRG", CodeFlags{false, false, false, true}), kExitDone) << messages_.str();
        const std::string code = get("H.PRG");
        EXPECT_NE(code.find("#include \"box.ch\"\n"), std::string::npos);
        EXPECT_NE(code.find("BOX HB_B_DOUBLE_UNI + \" \""), std::string::npos);
        EXPECT_EQ(code.find('\r'), std::string::npos) << "LF line ends";
        EXPECT_TRUE(platform::looksUtf8(code));
        // The import is compared not with the raw input bytes but with the design read back and
        // rewritten by designBytes. Both sides are therefore in the same written form.
        ASSERT_EQ(importCommand(dir_, "H.PRG", "BACK.PRF", std::nullopt, true, messages_), kExitDone)
            << messages_.str();
        EXPECT_EQ(get("BACK.PRF"), designBytes([&] {
                      const platform::Result<EntityQueue> read = readDesign(files(), name);
                      EXPECT_TRUE(read);
                      // If the read fails, a failure is already recorded and an empty queue keeps
                      // the comparison well formed.
                      return read ? *read : EntityQueue();
                  }()));
    }
}

TEST_F(ManyScreens, ALegacySourceImportsOneTextDesignForEachScreenFunction) {
    put("LEGACY.PRG",
        "FUNCTION CustEdit()\r\nLOCAL cName := Space(20)\r\n   @ 1, 2, 5, 40 BOX B_SINGLE + \" \"\r\n"
        "   @ 2, 4 SAY \"Name:\" GET cName\r\n   READ\r\nRETURN NIL\r\n\r\n"
        "STATIC FUNCTION Helper(x)\r\nRETURN x + 1\r\n\r\n"
        "FUNCTION Orders(nId)\r\nLOCAL nQty := 0\r\n   @ 3, 3 SAY \"Qty\" GET nQty PICTURE \"9999\"\r\n"
        "   @ 4, 3 SAY \"Again\" GET nQty PICTURE \"9999\"\r\n   READ\r\nRETURN NIL\r\n");
    // The import target folder must exist before the import runs.
    std::filesystem::create_directory(dir_ / "screens");
    // With these arguments, the import writes one text design per screen function into screens,
    // named after the function.
    ASSERT_EQ(importCommand(dir_, "LEGACY.PRG", "screens", std::nullopt, false, messages_, {}, false, nullptr, true),
              kExitDone)
        << messages_.str();
    // size=20 comes from the LOCAL cName := Space(20) declaration.
    EXPECT_EQ(get("screens/CustEdit.vsd"),
              "velksd design 1\nfunction=\"CustEdit\"\nsingle-box 1 2 5 40\n"
              "say-get 2 4 text=\"\\\"Name:\\\"\" var=\"cName\" type=\"C\" size=20\nread\n");
    // Helper has no @ statements, so no design is written for it.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "screens" / "Helper.vsd")) << "no screen code";
    EXPECT_NE(messages_.str().find("LEGACY.PRG:11: changed: the design generates FUNCTION Orders(), not FUNCTION "
                                   "Orders(nId)"),
              std::string::npos)
        << messages_.str();

    // Generated together, the two GETs of one variable declare it once.
    ASSERT_EQ(generate({"screens/CustEdit.vsd", "screens/Orders.vsd"}, "-"), kExitDone) << messages_.str();
    const std::string code = out_.str();
    EXPECT_NE(code.find("FUNCTION CustEdit()"), std::string::npos);
    EXPECT_NE(code.find("FUNCTION Orders()"), std::string::npos);
    // find and rfind agree only when LOCAL nQty appears at most once across both functions.
    EXPECT_EQ(code.find("LOCAL nQty"), code.rfind("LOCAL nQty"));
}

// A fresh import is checked as its source would be: the README's hand-written
// screen and the project's own generated code give no warning of their own.
TEST_F(ManyScreens, AFreshImportChecksAsItsSource) {
    // Unlike exampleSource, this test stops outright when the variable is missing, since it has no
    // fallback.
    const char* source = std::getenv("VELK_SOURCE_DIR");
    ASSERT_TRUE(source) << "VELK_SOURCE_DIR is not set";
    std::ifstream in(std::filesystem::path(source) / "examples" / "CUSTEDIT.PRG", std::ios::binary);
    put("CUSTEDIT.PRG", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // With no output named, the design is written as CUSTEDIT.PRF, the name the check below reads.
    ASSERT_EQ(importCommand(dir_, "CUSTEDIT.PRG", std::nullopt, std::nullopt, false, messages_), kExitDone);
    std::ostringstream findings, errors;
    EXPECT_EQ(checkCommand(dir_, "CUSTEDIT.PRF", false, findings, errors), kExitDone);
    // Any error text is shown only when findings are unexpectedly present.
    EXPECT_EQ(findings.str(), "") << errors.str();

    put("EXAMPLE.PRF", designBytes(test::exampleDesign()));
    ASSERT_EQ(generate({"EXAMPLE.PRF"}, "EXAMPLE.PRG"), kExitDone);
    ASSERT_EQ(importCommand(dir_, "EXAMPLE.PRG", "BACK.PRF", std::nullopt, false, messages_), kExitDone);
    std::ostringstream original, back;
    // The exit codes are ignored here. Only the findings of the original and the round-tripped
    // design are compared.
    checkCommand(dir_, "EXAMPLE.PRF", false, original, errors);
    checkCommand(dir_, "BACK.PRF", false, back, errors);
    // Findings mention the design's file name, so each EXAMPLE is rewritten as BACK; for example,
    // "EXAMPLE.PRF: x" becomes "BACK.PRF: x". The search restarts at the replaced spot, which
    // cannot loop because BACK does not contain EXAMPLE.
    std::string expected = original.str();
    for (size_t at = expected.find("EXAMPLE"); at != std::string::npos; at = expected.find("EXAMPLE", at))
        expected.replace(at, 7, "BACK");
    EXPECT_EQ(back.str(), expected);
}

}  // namespace
}  // namespace app
