// Screens from tables with the real program: velksd quick, generate, run
// --table and check --table over the sample tables of examples/tables/, and
// damaged tables refused by every command with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "support/param_name.h"
#include "support/program_run.h"

namespace {

using Result = test_support::ProgramResult;

// Reads an example table in binary from VELK_SOURCE_DIR/examples/tables, or from ./examples/tables
// when the variable is unset; a file that cannot be opened yields an empty string.
std::string sample(const std::string& name) {
    const char* source = std::getenv("VELK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/examples/tables/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds table helpers to the program fixture: copy() places a sample table in the test directory
// under its own name, and files() snapshots the directory so a test can show that a command wrote
// nothing.
class TableCommandsTest : public test_support::ProgramTest {
protected:
    void copy(const std::string& name) { put(name, sample(name)); }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // stdout.txt and stderr.txt are kept out of the set, so a before/after comparison
            // never counts them as written files.
            if (name != "stdout.txt" && name != "stderr.txt") names.insert(name);
        }
        return names;
    }
};

TEST_F(TableCommandsTest, QuickGenerateAndRunShowTheRecord) {
    copy("CUSTOMER.DBF");
    copy("CUSTOMER.DBT");
    Result quick = velksd("quick CUSTOMER.DBF");
    ASSERT_EQ(quick.status, 0) << quick.err;
    EXPECT_EQ(quick.err, "velksd: CUSTOMER.PRF: 7 fields of CUSTOMER.DBF\n");

    ASSERT_EQ(velksd("generate CUSTOMER.PRF").status, 0);
    const std::string code = get("CUSTOMER.PRG");
    // Passes when the first "LOCAL " in the generated code is the GetList declaration.
    EXPECT_EQ(code.find("LOCAL "), code.find("LOCAL GetList := {}")) << "nothing else is declared:\n" << code;
    EXPECT_NE(code.find("            GET FIELD->NAME\r\n"), std::string::npos) << code;
    EXPECT_NE(code.find("            GET FIELD->BALANCE ;\r\n            PICTURE \"99999.99\"\r\n"), std::string::npos)
        << code;

    // The second record: its values on the screen while the READ waits, and
    // printed at the end; the table is not written.
    put("keys.txt", "dump screen.txt\nkey Enter\ntext \"Paris\"\nkey PgDn\n");
    // Enter leaves NAME, and "Paris" then overwrites the first five characters of CITY while the
    // rest of its old value stays, which gives "Parisork"; PgDn ends the READ.
    const Result run = velksd("run CUSTOMER.PRF --table CUSTOMER.DBF --record 2 --headless --script keys.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "FIELD->NAME = \"Grace Hopper             \"\n"
              "FIELD->CITY = \"Parisork            \"\n"
              "FIELD->BORN = CTOD(\"12/09/06\")\n"
              "FIELD->BALANCE = -7.25\n"
              "FIELD->ACTIVE = .F.\n"
              "FIELD->NOTES = \"" +
                  std::string(66, ' ') +
                  "\"\n"
                  "FIELD->VISITS = 3\n"
                  "LASTKEY = 3\n");
    const std::string screen = get("screen.txt");
    EXPECT_NE(screen.find("Name    Grace Hopper"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Balance    -7.25"), std::string::npos) << screen;
    // The edited values are only printed; the table's bytes must match the sample exactly.
    EXPECT_EQ(get("CUSTOMER.DBF"), sample("CUSTOMER.DBF"));

    // Record 1 by default, its memo from CUSTOMER.DBT.
    put("keys.txt", "key PgDn\n");
    const Result first = velksd("run CUSTOMER.PRF --table CUSTOMER.DBF --headless --script keys.txt");
    EXPECT_NE(first.out.find("FIELD->NOTES = \"Wrote the first program."), std::string::npos) << first.out;
    // Without a table the fields start blank of their type.
    const Result blank = velksd("run CUSTOMER.PRF --headless --script keys.txt");
    EXPECT_NE(blank.out.find("FIELD->BORN = CTOD(\"  /  /  \")\nFIELD->BALANCE = 0.00\nFIELD->ACTIVE = .F.\n"),
              std::string::npos)
        << blank.out;

    // The sample holds two records, so record 3 is past the end and the run fails with status 1.
    const Result past = velksd("run CUSTOMER.PRF --table CUSTOMER.DBF --record 3 --headless --script keys.txt");
    EXPECT_EQ(past.status, 1);
    EXPECT_EQ(past.err, "velksd: CUSTOMER.DBF: no record 3 (the table holds 2)\n");

    // A second quick does not replace the design it made; -o names another.
    const Result again = velksd("quick CUSTOMER.DBF");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "velksd: CUSTOMER.PRF: exists; nothing written (name the design with -o)\n");
    // Naming the table itself as the output is refused too, and the check after it shows the table
    // survived unchanged.
    EXPECT_EQ(velksd("quick CUSTOMER.DBF -o CUSTOMER.DBF").status, 1);
    EXPECT_EQ(get("CUSTOMER.DBF"), sample("CUSTOMER.DBF"));
}

TEST_F(TableCommandsTest, QuickNamesWhatItLeavesOut) {
    copy("MANY.DBF");
    copy("PARTS.DBF");
    copy("LONGCHAR.DBF");
    const Result many = velksd("quick MANY.DBF");
    EXPECT_EQ(many.status, 0);
    EXPECT_NE(many.err.find("velksd: MANY.DBF: 18 fields do not fit on the screen: FIELD43, FIELD44,"),
              std::string::npos)
        << many.err;
    const Result parts = velksd("quick PARTS.DBF -o P.PRF");
    EXPECT_EQ(parts.err,
              "velksd: PARTS.DBF: field QTY (I) is of a type a screen does not edit; left out\n"
              "velksd: PARTS.DBF: field RATE (B) is of a type a screen does not edit; left out\n"
              "velksd: P.PRF: 2 fields of PARTS.DBF\n");
    // --fields picks a single field by name, written here in lower case, and the generated GET for
    // it carries an @S picture.
    const Result picked = velksd("quick LONGCHAR.DBF --fields remark -o L.PRF");
    ASSERT_EQ(picked.status, 0) << picked.err;
    ASSERT_EQ(velksd("generate L.PRF").status, 0);
    EXPECT_NE(get("L.PRG").find("GET FIELD->REMARK ;\r\n            PICTURE \"@S67\""), std::string::npos)
        << get("L.PRG");
    const Result unknown = velksd("quick LONGCHAR.DBF --fields remark,nope -o N.PRF");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "velksd: LONGCHAR.DBF: no field nope; nothing written\n");
    // The failed quick must leave no partial design behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "N.PRF"));
}

TEST_F(TableCommandsTest, CheckAgainstTheTable) {
    copy("CUSTOMER.DBF");
    copy("LONGCHAR.DBF");
    ASSERT_EQ(velksd("quick CUSTOMER.DBF -o C.PRF").status, 0);
    const Result same = velksd("check C.PRF --table CUSTOMER.DBF");
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    const Result other = velksd("check C.PRF --table LONGCHAR.DBF");
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.out.find("C.PRF:3 Say/Get 2,3: error: field NAME is not in the table\n"), std::string::npos)
        << other.out;
    // Without --table: the table a text design names, else TABLE= in velksd.ini.
    ASSERT_EQ(velksd("convert C.PRF c.vsd").status, 0);
    // The converted design begins with "velksd design 1\n", which is 15 characters plus the
    // newline, so substr(16) drops that header and a new header with a table= line takes its
    // place.
    put("c.vsd", "velksd design 1\ntable=\"LONGCHAR.DBF\"\n" + get("c.vsd").substr(16));
    EXPECT_EQ(velksd("check c.vsd").status, 1) << "its header names LONGCHAR.DBF";
    // velksd.ini is written with CRLF line ends; with no --table, check falls back on its TABLE=
    // entry.
    put("velksd.ini", "[VELKSD]\r\nTABLE=LONGCHAR.DBF\r\n");
    EXPECT_EQ(velksd("check C.PRF").status, 1) << "TABLE= names LONGCHAR.DBF";
    const Result usage = velksd("run C.PRF --record 2");
    // A usage error exits with 2, apart from the 1 that refused input gives.
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--record needs --table FILE"), std::string::npos);
}

// Damaged tables: each command refuses them with the same message and
// writes nothing. A table is `raw` bytes, or CUSTOMER.DBF cut to `cut`
// bytes or with `patch` at `at`; none at all when `missing`.
struct BadTable {
    const char* name;
    std::string raw;
    // kNone (npos) in at or cut means that edit is not used; cut takes precedence over at.
    size_t at, cut;
    std::string patch;
    const char* message;
    bool missing = false;

    std::string bytes() const {
        if (at == std::string::npos && cut == std::string::npos) return raw;
        std::string table = sample("CUSTOMER.DBF");
        if (cut != std::string::npos)
            table.resize(cut);
        else
            table.replace(at, patch.size(), patch);
        return table;
    }
};

// gtest prints a parameter with this overload, so failure messages show only the case's name and
// not its bytes.
void PrintTo(const BadTable& table, std::ostream* out) { *out << table.name; }

constexpr size_t kNone = std::string::npos;

class BadTableTest : public TableCommandsTest, public testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, IsRefusedAndNothingIsWritten) {
    const BadTable& bad = GetParam();
    // For "missing", T.DBF is never written, so every command meets an absent file.
    if (!bad.missing) put("T.DBF", bad.bytes());
    copy("CUSTOMER.DBF");
    // D.PRF comes from the intact sample, so the check and run commands fail only because of
    // T.DBF.
    ASSERT_EQ(velksd("quick CUSTOMER.DBF -o D.PRF").status, 0);
    // The snapshot is taken before keys.txt is written, which is why keys.txt is erased from the
    // later set.
    const std::set<std::string> before = files();
    put("keys.txt", "key PgDn\n");
    for (const std::string command :
         {"quick T.DBF", "quick T.DBF -o OUT.PRF", "check D.PRF --table T.DBF",
          "run D.PRF --table T.DBF --headless --script keys.txt", "import NONE.PRG --table T.DBF -o OUT.PRF"}) {
        SCOPED_TRACE(command);
        const Result r = velksd(command);
        EXPECT_EQ(r.status, 1);
        // Every command must give the identical message, built from the fixed "velksd: T.DBF"
        // prefix and the case's own text.
        EXPECT_EQ(r.err, std::string("velksd: T.DBF") + bad.message + "\n");
        EXPECT_EQ(r.out, "");
    }
    std::set<std::string> after = files();
    after.erase("keys.txt");
    // Any file created by a refused command, including OUT.PRF, would show up as a difference
    // here.
    EXPECT_EQ(after, before);
}

// Each case patches the intact sample so that only one header rule breaks; for "no fields", a 0x0D
// at offset 0x20 ends the descriptor list where the first descriptor would begin, just after the
// 32-byte header.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    testing::Values(
        BadTable{"empty", "", kNone, kNone, "", " is not a table (empty file)"},
        BadTable{"text", "FUNCTION VELKSD()\r\n", kNone, kNone, "",
                 " is not a table (version byte 0x46 is not one of dBase III or FoxPro)"},
        BadTable{"truncated", "", kNone, 90, "", " is not a table (truncated header)"},
        BadTable{"no terminator", "", 0x100, kNone, "X", " is not a table (no 0x0D after the field descriptors)"},
        BadTable{"header shorter than its fields", "", 8, kNone, std::string(1, '\0'),
                 " is not a table (header length 256 is shorter than its fields need)"},
        BadTable{"no fields", "", 0x20, kNone, "\x0D", " is not a table (no fields)"},
        BadTable{"absurd record count", "", 4, kNone, "\xFF\xFF\xFF\x7F",
                 " is not a table (the header counts 2147483647 records; the file holds 2)"},
        BadTable{"missing", "", kNone, kNone, "", ": An error ocurred loading the file: no such file", true}),
    [](const testing::TestParamInfo<BadTable>& p) { return test_support::paramName(p.param.name); });

}  // namespace
