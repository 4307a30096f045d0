#include "editor/file_menu.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/config.h"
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
constexpr std::string_view kLoadFailed = "An error ocurred loading the file";
constexpr std::string_view kLeaveQuestion =
    "The design has changed since it was saved. Leave it without saving? (Y/N)";
constexpr std::string_view kReplaceQuestion = " exists. Replace it? (Y/N)";
constexpr std::string_view kMemoViewHelp = "Arrows, PgUp, PgDn, Home, End: scroll  Esc: close";
constexpr std::string_view kMemoEditHelp = "Ctrl+W: keep the text  Esc: close";
// The longest text a message box shows whole.
constexpr size_t kMessageLongest = 75;
constexpr size_t kQuestionLongest = 73;

const std::vector<std::string>& menuItems() {
    static const std::vector<std::string> items = {"File Save", "File Load", "Generate Code", "PseudoGenerate"};
    return items;
}

// The menu and, for items 1 to 3, the name field. Gives the item (0 for Esc
// in the list); `cFile` holds the name; LASTKEY tells whether it ended in Esc.
int chooseItem(Editor& ed, int nOption, std::optional<std::string_view> given, std::string& cFile) {
    SavedArea saved(ed, 10, 14, 16, 66);
    WaitingFor waiting(ed, "File");
    platform::Screen& screen = ed.screen();
    screen.setcolor(kMenuColour);
    ed.PUSHMSG("Select an option");
    library::GTWINBOX(ed.lib(), 10, 14, 16, 66, kMenuColour, "File");
    const auto user = [&ed](int mode, int item, int row) { return USERNEW(ed, mode, item, row); };
    int item;
    if (nOption == 0) {
        item = platform::achoice(ed.rt(), 12, 15, 16, 35, menuItems(), {}, user);
        // After a text design, its extension; a binary design's otherwise.
        const std::string_view designExtension = ed.state.textDesign ? designio::kTextDesignExtension : ".PRF";
        const std::string_view extension = item == kFileSave || item == kFileLoad ? designExtension : ".PRG";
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
        WaitingFor name(ed, "Enter the filename");
        ed.PUSHMSG("Enter the filename");
        platform::GetList list;
        platform::addGet(ed.rt(), list, 11 + item, 29, cFile, "cFile", "@!KS35",
                         [&cFile](platform::Get&) { return !platform::rtrim(cFile).empty(); });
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

std::string designRecords(const designio::EntityQueue& queue) {
    std::string records;
    for (const designio::Entity& e : queue) records += designio::encodeRecord(e);
    return records;
}

bool knownAmong(const std::vector<pc::FileIdentity>& known, const pc::FileIdentity& id) {
    return std::find(known.begin(), known.end(), id) != known.end();
}

void remember(std::vector<pc::FileIdentity>& known, Editor& ed, std::string_view file) {
    if (auto id = ed.files().dos().identify(file); id && !knownAmong(known, *id)) known.push_back(*id);
}

// A name for a message that leaves room for `rest`: its end, when too long.
std::string shortName(std::string_view name, size_t room) {
    if (name.size() <= room) return std::string(name);
    return "..." + std::string(name.substr(name.size() - (room - 3)));
}

// Before replacing a file that this run did not load or write as `known`
// holds, asks whether to; true when the file may be written.
bool mayReplace(Editor& ed, std::string_view cFile, const std::vector<pc::FileIdentity>& known,
                std::string_view cTitle) {
    const std::string name = platform::rtrim(cFile);
    pc::Dos& dos = ed.files().dos();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dos.hostPath(name), ec)) return true;  // the writer says why not
    const auto id = dos.identify(name);
    if (!id || knownAmong(known, *id)) return true;
    const std::string question =
        shortName(name, kQuestionLongest - kReplaceQuestion.size()) + std::string(kReplaceQuestion);
    return ed.INQUIRE(question, cTitle);
}

// The failure message with its reason after it, as much as a box shows.
std::string failureText(std::string_view message, const platform::FileResult& result) {
    std::string text(message);
    const std::string reason = result.reason();
    if (!reason.empty()) text += ": " + reason;
    return text.substr(0, kMessageLongest);
}

}  // namespace

bool designChanged(Editor& ed) { return designRecords(ed.state.aQueue) != ed.state.known.savedRecords; }

bool mayLeaveDesign(Editor& ed, std::string_view cTitle) {
    return !designChanged(ed) || ed.INQUIRE(kLeaveQuestion, cTitle);
}

std::string designName(std::string_view cFile) {
    return std::string(cFile.substr(0, cFile.find('.')));
}

void FILEOPT(Editor& ed, int nOption, std::optional<std::string_view> given) {
    std::string cFile;
    const int item = chooseItem(ed, nOption, given, cFile);
    if (ed.rt().keyboard().lastkey() == platform::kEsc) return;

    DesignState& state = ed.state;
    switch (item) {
    case kFileSave:
        if (!mayReplace(ed, cFile, state.known.designs, "File Save")) return;
        WRITEFILE(ed, cFile);
        break;
    case kFileLoad:
        if (!mayLeaveDesign(ed, "File Load")) return;
    {
        // A design loaded starts a fresh history; a failed load leaves the
        // queue, its name and the header as they were, unless a recovered
        // design of that name is taken instead.
        const bool loaded = READFILE(ed, cFile);
        const bool recovered = ed.tools.recovery.offer(ed, cFile);
        if (!loaded && !recovered) return;
        ed.tools.history.clear();
        break;
    }
    case kGenerateCode:
        if (!generateDespiteErrors(ed)) return;
        if (!mayReplace(ed, cFile, state.known.code, "Code Generate")) return;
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
    const platform::FileResult saved = designio::writeDesign(ed.files(), cFile, ed.state.aQueue, ed.state.info);
    ed.POPMSG();
    if (saved) {
        ed.state.textDesign = designio::isTextDesignName(cFile);
        ed.state.known.savedRecords = designRecords(ed.state.aQueue);
        remember(ed.state.known.designs, ed, platform::rtrim(cFile));
        ed.tools.recovery.named(ed, cFile);
    }
    // A binary design has no place for a text design's header keys: say they were left out.
    const bool dropped = saved && !ed.state.textDesign && !ed.state.info.empty();
    ed.SHOWMSG(dropped ? std::string("The file has been saved; a binary design keeps no function or table")
               : saved ? std::string("The file has been saved")
                       : failureText(kSaveFailed, saved),
               kTitle);
}

bool READFILE(Editor& ed, std::string_view cFile) {
    static constexpr std::string_view kTitle = "File Load";
    ed.PUSHMSG("Loading...");
    const std::string name = platform::rtrim(cFile);
    const platform::FileResult loaded = designio::readDesign(ed.files(), name, ed.state.aQueue, ed.state.info);
    ed.POPMSG();
    if (loaded) {
        ed.state.textDesign = designio::isTextDesignName(name);
        ed.state.known.savedRecords = designRecords(ed.state.aQueue);
        remember(ed.state.known.designs, ed, name);
        ed.tools.recovery.named(ed, name);
        ed.SHOWMSG("The file has been loaded", kTitle);
    } else if (loaded.error == platform::FileError::BadContent && designio::isTextDesignName(name)) {
        // Where the text design says what no record can hold: "NAME:LINE:COLUMN: error: what".
        const std::string where = ":" + loaded.detail;
        const bool room = where.size() + 4 <= kMessageLongest;
        ed.SHOWMSG((room ? shortName(name, kMessageLongest - where.size()) + where : where).substr(0, kMessageLongest),
                   kTitle);
    } else if (loaded.error == platform::FileError::BadContent) {
        const std::string text = name + " is not a design file";
        const std::string why = text + ": " + loaded.detail;
        ed.SHOWMSG(why.size() <= kMessageLongest ? why : shortName(name, kMessageLongest - 25) + " is not a design file",
                   kTitle);
    } else {
        ed.SHOWMSG(failureText(kLoadFailed, loaded), kTitle);
    }
    return loaded.ok();
}

bool GENCODE(Editor& ed, std::string_view cFile, bool lToFile) {
    static constexpr std::string_view kTitle = "Code Generate";
    DesignState& state = ed.state;
    ed.PUSHMSG("Saving...");
    designio::CodeSettings settings = designio::codeSettings(state.hIni, ed.files());
    // The function's name: the text design's own, else FUNCTIONNAME.
    settings.function = !state.info.function.empty()
                            ? state.info.function
                            : designio::functionNameFor(designio::functionNameSetting(state.hIni),
                                                        state.cFileName.value_or(std::string()));
    if (designio::functionNameFault(settings.function) == designio::NameFault::NotIdentifier) {
        ed.POPMSG();
        ed.SHOWMSG("The function name " + settings.function + " is no Clipper identifier", kTitle);
        return false;
    }
    if (!lToFile) {
        // The code window shows characters: the text as the screen's code page holds it.
        settings.utf8 = false;
        settings.lf = false;
    }
    std::string code = designio::generateCode(state.aQueue, settings);
    platform::FileResult written;
    if (lToFile) {
        const std::string name = platform::rtrim(cFile);
        written = platform::replaceFile(ed.files(), name, code);
        if (written) remember(state.known.code, ed, name);
    } else {
        state.cPseudoCode = std::move(code);
    }
    ed.POPMSG();
    ed.SHOWMSG(written ? std::string("The code has been generated") : failureText(kSaveFailed, written), kTitle);
    return written.ok();
}

std::string VELKGTMEMO(Editor& ed, int nTop, int nLeft, int nBottom, int nRight, std::string_view cText,
                       std::string_view cTitle, std::string_view cColor, bool lEdit) {
    platform::Screen& screen = ed.screen();
    const int row = screen.row(), col = screen.col();
    std::string result;
    {
        SavedArea saved(ed, nTop, nLeft, nBottom, nRight);
        WaitingFor waiting(ed, cTitle);
        ed.PUSHMSG(lEdit ? kMemoEditHelp : kMemoViewHelp);
        screen.setcolor(cColor);
        screen.setcursor(kShowCursor);
        library::GTWINBOX(ed.lib(), nTop, nLeft, nBottom, nRight, cColor, cTitle);
        ed.CHARGEFONT("courier.fon");
        result = platform::memoedit(ed.rt(), cText, nTop + 2, nLeft + 2, nBottom - 1, nRight - 2, lEdit);
        ed.gt().VESASETFON(0);
        ed.POPMSG();
    }
    screen.devpos(row, col);
    return result;
}

}  // namespace editor
