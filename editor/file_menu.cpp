#include "editor/file_menu.h"

#include <string>
#include <vector>

#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/designfile.h"
#include "editor/editor.h"
#include "editor/forms.h"
#include "editor/saved_area.h"
#include "library/widgets.h"
#include "platform/achoice.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/memoedit.h"
#include "platform/replacing_file.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {
namespace {

constexpr std::string_view kMenuColour = "N/BG";
constexpr long kNameWidth = 80;
constexpr int kShowCursor = 1;
constexpr std::string_view kSaveFailed = "An error ocurred saving the file";

const std::vector<std::string>& menuItems() {
    static const std::vector<std::string> items = {"File Save", "File Load", "Generate Code", "PseudoGenerate"};
    return items;
}

// The menu and, for items 1 to 3, the name field. Gives the item (0 for Esc
// in the list); `cFile` holds the name; LASTKEY tells whether it ended in Esc.
int chooseItem(Editor& ed, int nOption, std::optional<std::string_view> given, std::string& cFile) {
    SavedArea saved(ed, 10, 14, 16, 66);
    platform::Screen& screen = ed.screen();
    screen.setcolor(kMenuColour);
    ed.PUSHMSG("Select an option");
    library::GTWINBOX(ed.lib(), 10, 14, 16, 66, kMenuColour, "File");
    const auto user = [&ed](int mode, int item, int row) { return USERNEW(ed, mode, item, row); };
    int item;
    if (nOption == 0) {
        item = platform::achoice(ed.rt(), 12, 15, 16, 35, menuItems(), {}, user);
        const std::string_view extension = item == kFileSave || item == kFileLoad ? ".PRF" : ".PRG";
        cFile = platform::padr(ed.state.cFileName.value_or("") + std::string(extension), kNameWidth);
    } else {
        cFile = platform::padr(given.value_or(""), kNameWidth);
        platform::Keyboard& keyboard = ed.rt().keyboard();
        keyboard.clear();
        keyboard.put(platform::kEsc);
        platform::achoice(ed.rt(), 12, 15, 16, 35, menuItems(), {}, user);
        item = nOption;
    }
    ed.POPMSG();
    if (item >= kFileSave && item <= kGenerateCode) {
        const int cursor = screen.setcursor(kShowCursor);
        ed.PUSHMSG("Enter the filename");
        platform::GetList list;
        platform::addGet(ed.rt(), list, 11 + item, 29, cFile, "cFile", "@!S35",
                         [&cFile](platform::Get&) { return !platform::alltrim(cFile).empty(); });
        platform::readmodal(ed.rt(), list);
        list.clear();
        ed.POPMSG();
        screen.setcursor(cursor);
    }
    return item;
}

// Asks before code that would not compile is written; true to go on.
bool generateDespiteErrors(Editor& ed) {
    const size_t errors = designio::errorCount(designio::checkDesign(ed.state.aQueue));
    if (errors == 0) return true;
    return ed.INQUIRE("The design has " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                          ". Generate the code anyway? (Y/N)",
                      "Code Generate");
}

}  // namespace

std::string designName(std::string_view cFile) {
    return std::string(cFile.substr(0, cFile.find('.')));
}

void FILEOPT(Editor& ed, int nOption, std::optional<std::string_view> given) {
    std::string cFile;
    const int item = chooseItem(ed, nOption, given, cFile);
    if (ed.rt().keyboard().lastkey() == platform::kEsc) return;

    DesignState& state = ed.state;
    switch (item) {
    case kFileSave: WRITEFILE(ed, cFile); break;
    case kFileLoad:
        // A design loaded starts a fresh history; a failed load leaves the queue as it was.
        if (READFILE(ed, cFile)) ed.tools.history.clear();
        break;
    case kGenerateCode:
        if (!generateDespiteErrors(ed)) return;
        GENCODE(ed, cFile, true);
        break;
    case kPseudoGenerate:
        if (GENCODE(ed, cFile, false))
            VELKGTMEMO(ed, 4, 4, 26, 74, state.cPseudoCode.value_or(""), "Code Generation", "GR+/B", false);
        break;
    default: return;
    }
    state.cFileName = designName(cFile);
    ed.showFileName();
}

void WRITEFILE(Editor& ed, std::string_view cFile) {
    static constexpr std::string_view kTitle = "File Save";
    ed.PUSHMSG("Saving...");
    const platform::FileResult saved = designio::writeDesign(ed.files(), cFile, ed.state.aQueue);
    ed.POPMSG();
    ed.SHOWMSG(saved ? "The file has been saved" : kSaveFailed, kTitle);
}

bool READFILE(Editor& ed, std::string_view cFile) {
    static constexpr std::string_view kTitle = "File Load";
    ed.PUSHMSG("Loading...");
    const platform::FileResult loaded = designio::readDesign(ed.files(), cFile, ed.state.aQueue);
    ed.POPMSG();
    ed.SHOWMSG(loaded ? "The file has been loaded" : "An error ocurred loading the file", kTitle);
    return loaded.ok();
}

bool GENCODE(Editor& ed, std::string_view cFile, bool lToFile) {
    static constexpr std::string_view kTitle = "Code Generate";
    DesignState& state = ed.state;
    ed.PUSHMSG("Saving...");
    std::string code = designio::generateCode(state.aQueue, designio::codeSettings(state.hIni, ed.files()));
    platform::FileResult written;
    if (lToFile) written = platform::replaceFile(ed.files(), platform::rtrim(cFile), code);
    else state.cPseudoCode = std::move(code);
    ed.POPMSG();
    ed.SHOWMSG(written ? "The code has been generated" : kSaveFailed, kTitle);
    return written.ok();
}

std::string VELKGTMEMO(Editor& ed, int nTop, int nLeft, int nBottom, int nRight, std::string_view cText,
                       std::string_view cTitle, std::string_view cColor, bool lEdit) {
    platform::Screen& screen = ed.screen();
    const int row = screen.row(), col = screen.col();
    std::string result;
    {
        SavedArea saved(ed, nTop, nLeft, nBottom, nRight);
        screen.setcolor(cColor);
        screen.setcursor(kShowCursor);
        library::GTWINBOX(ed.lib(), nTop, nLeft, nBottom, nRight, cColor, cTitle);
        ed.CHARGEFONT("courier.fon");
        result = platform::memoedit(ed.rt(), cText, nTop + 2, nLeft + 2, nBottom - 1, nRight - 2, lEdit);
        ed.gt().VESASETFON(0);
    }
    screen.devpos(row, col);
    return result;
}

}  // namespace editor
