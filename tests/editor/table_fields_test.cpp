// F6 in the editor: the table asked for once and kept in velksd.ini, its
// fields in a pick list with those on the screen marked, Enter placing a
// bound Say/Get at the pencil, undone as one change.
#include "editor/table_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "designio/config.h"
#include "designio/table_binding.h"
#include "editor/forms.h"
#include "editor_rig.h"
#include "platform/strings.h"
#include "support/scratch_dir.h"

namespace {

using editor::testing::Rig;

// Reads a sample table from examples/tables under the directory named by VELK_SOURCE_DIR, or under
// the current directory when that variable is unset. The file is opened in binary mode so its
// bytes arrive unchanged. If the file cannot be opened, the stream is empty and the result is an
// empty string.
std::string sample(const std::string& name) {
    const char* source = std::getenv("VELK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/examples/tables/" + name, std::ios::binary);
    // istreambuf_iterator copies raw characters, whitespace included, up to end of file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each call to loop builds a new Rig and destroys the previous one. The rig lives in rig_ so the
// returned reference stays valid after loop returns and the test can inspect the editor's state.
class TableFields : public test_support::ScratchDirTest {
protected:
    Rig& loop(const std::string& script) {
        rig_ = std::make_unique<Rig>(dir_, script);
        // The editor runs over an empty design (the empty braces) until the script is used up.
        rig_->loop({});
        return *rig_;
    }
    // Builds a script line that writes the screen to a file in the scratch directory; the test
    // reads it back later with get under its bare name.
    std::string dump(const std::string& name) const { return "dump \"" + (dir_ / name).string() + "\"\n"; }

    std::unique_ptr<Rig> rig_;
};

// Down 6 and Right 5 put the pencil at design 6,5. The ini has no TABLE key, so F6 asks for the
// table. Down 3 and Enter place the field four lines down the list. The second F6 shows the list
// without asking, with that field now marked. Esc closes the list and Ctrl+Z removes the field.
TEST_F(TableFields, F6AsksForTheTableOncePlacesAFieldAndMarksIt) {
    put("CUSTOMER.DBF", sample("CUSTOMER.DBF"));
    // Only DEFAULTFILE is set, so the first F6 has no table to use and must ask for one.
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname#the design\r\n");
    Rig& rig =
        loop("key Down 6\nkey Right 5\nkey F6\ntext \"customer.dbf\"\nkey Enter\n" + dump("list.txt") +
             "key Down 3\nkey Enter\nkey F6\n" + dump("again.txt") + "key Esc\nkey Ctrl+Z\n" + dump("undone.txt"));
    // In the first list no field of the design is on the screen, so NAME has no mark.
    EXPECT_NE(get("list.txt").find("  NAME       C    25"), std::string::npos) << get("list.txt");
    EXPECT_NE(get("again.txt").find("\u221A BALANCE    N     8,2"), std::string::npos) << get("again.txt");
    // The name was typed in lower case but is kept in upper case.
    EXPECT_EQ(designio::tableSetting(rig.ed.state.hIni), "CUSTOMER.DBF");
    EXPECT_TRUE(rig.ed.state.aQueue.empty()) << "Ctrl+Z took the field back";
    EXPECT_NE(get("undone.txt").find("Undone"), std::string::npos);
}

// TABLE is already in the ini, so F6 opens the field list at once, and Enter with the fourth line
// chosen places BALANCE at 6,5.
TEST_F(TableFields, EnterPlacesTheBoundSayGetAtThePencil) {
    put("CUSTOMER.DBF", sample("CUSTOMER.DBF"));
    put("velksd.ini", "[VELKSD]\r\nTABLE=CUSTOMER.DBF#\r\n");
    Rig& rig = loop("key Down 6\nkey Right 5\nkey F6\nkey Down 3\nkey Enter\n");
    ASSERT_EQ(rig.ed.state.aQueue.size(), 1u);
    // Queue positions start at 1, so at(1) is the only entity.
    const designio::Entity& e = rig.ed.state.aQueue.at(1);
    EXPECT_EQ(e, designio::boundSayGet(6, 5, "Balance", {"BALANCE", 'N', 8, 2}, 79 - 13 + 1));
    // alltrim strips the padding the variable is stored with before it is compared.
    EXPECT_EQ(platform::alltrim(e.cVar()), "FIELD->BALANCE");
    // The picture 99999.99 is 8 characters with 2 after the point, matching BALANCE's width 8 and
    // 2 decimals.
    EXPECT_EQ(platform::alltrim(e.cPicture()), "99999.99");
}

// TABLE names a plain text file, so F6 shows a message instead of a list. Enter only dismisses the
// message.
TEST_F(TableFields, ATableThatIsNoTableIsToldAndNothingPlaced) {
    put("NOTES.TXT", "hello\r\n");
    put("velksd.ini", "[VELKSD]\r\nTABLE=NOTES.TXT#\r\n");
    Rig& rig = loop("key F6\n" + dump("message.txt") + "key Enter\n");
    EXPECT_NE(get("message.txt").find("NOTES.TXT is not a table"), std::string::npos) << get("message.txt");
    EXPECT_TRUE(rig.ed.state.aQueue.empty());
}

// The Say/Get form is opened directly, without keys. A FIELD-> variable is looked up in the
// configured table, and the form shows either its type and width or that it is missing. A plain
// variable mentions no table.
TEST_F(TableFields, TheSayGetFormShowsTheBoundField) {
    put("CUSTOMER.DBF", sample("CUSTOMER.DBF"));
    put("velksd.ini", "[VELKSD]\r\nTABLE=CUSTOMER.DBF#\r\n");
    // Each call builds its own Rig, whose script dumps the form to `file` and closes it with Esc.
    const auto form = [&](const char* var, const std::string& file) {
        Rig rig(dir_, dump(file) + "key Esc\n");
        rig.run([&] {
            rig.start();
            editor::ASKSAYGET(rig.ed, 2, 3, "\"Balance\"", "", var, "N", "99999.99", "", "", 8, -1);
        });
        return get(file);
    };
    EXPECT_NE(form("FIELD->BALANCE", "bound.txt").find("Get  BALANCE: N 8,2 in CUSTOMER.DBF"), std::string::npos)
        << get("bound.txt");
    EXPECT_NE(form("FIELD->GONE", "gone.txt").find("Get  GONE: not in CUSTOMER.DBF"), std::string::npos)
        << get("gone.txt");
    // Without FIELD-> the name is not looked up, so the table's name must not appear.
    EXPECT_EQ(form("nBalance", "variable.txt").find("CUSTOMER.DBF"), std::string::npos);
}

}  // namespace
