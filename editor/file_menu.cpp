#include "editor/file_menu.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/config.h"
#include "designio/designfile.h"
#include "editor/editor.h"
#include "editor/forms.h"
#include "editor/mouse.h"
#include "editor/saved_area.h"
#include "host/replace_file.h"
#include "library/widgets.h"
#include "platform/achoice.h"
#include "platform/codepage.h"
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
constexpr std::string_view kLeaveQuestion = "The design has changed since it was saved. Leave it without saving? (Y/N)";
constexpr std::string_view kReplaceQuestion = " exists. Replace it? (Y/N)";
constexpr std::string_view kMemoViewHelp = "Arrows, PgUp, PgDn, Home, End: scroll  Esc: close";
constexpr std::string_view kMemoEditHelp = "Ctrl+W: keep the text  Esc: close";
constexpr std::string_view kChangedQuestion = " has changed on disk since it was loaded. Replace it? (Y/N)";
// The longest text a message box shows whole.
constexpr size_t kMessageLongest = 75;
constexpr size_t kQuestionLongest = 73;
constexpr std::string_view kNewDesignName = "noname";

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
        item = platform::achoice(ed.rt(), 12, 15, 16, 35, menuItems(), {}, user, std::nullopt, std::nullopt,
                                 [&ed] { return pointerCell(ed); });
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

// Refuses code that a text of the design would put lines of its own into
// (no "anyway" for that); true when there is no such text.
bool noLineBreakers(Editor& ed) {
    const std::vector<designio::Finding> found = designio::lineBreakers(ed.state.aQueue);
    if (found.empty()) return true;
    const std::string text = "No code: entity " + designio::entityLabel(ed.state.aQueue, found.front().entity) +
                             " holds a line end or control byte";
    ed.SHOWMSG(text.substr(0, kMessageLongest), "Code Generate");
    return false;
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

// 64-bit FNV-1a of a file's bytes.
uint64_t digestOf(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The file's stamp now, without its digest; nothing when it is not there.
std::optional<FileStamp> statOf(Editor& ed, std::string_view file) {
    pc::Dos& dos = ed.files().dos();
    const auto id = dos.identify(file);
    if (!id) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path path = dos.hostPath(file);
    FileStamp stamp{*id};
    stamp.size = uint64_t(std::filesystem::file_size(path, ec));
    if (ec) return std::nullopt;
    stamp.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::filesystem::last_write_time(path, ec).time_since_epoch())
                         .count();
    if (ec) return std::nullopt;
    return stamp;
}

// The file's stamp now, its digest included.
std::optional<FileStamp> stampOf(Editor& ed, std::string_view file) {
    std::optional<FileStamp> stamp = statOf(ed, file);
    if (!stamp) return std::nullopt;
    const platform::Result<std::string> bytes = ed.files().readAll(file);
    if (!bytes) return std::nullopt;
    stamp->digest = digestOf(*bytes);
    return stamp;
}

FileStamp* stampFor(FileMemory& memory, const pc::FileIdentity& id) {
    for (FileStamp& stamp : memory.stamps)
        if (stamp.id == id) return &stamp;
    return nullptr;
}

void remember(std::vector<pc::FileIdentity>& known, Editor& ed, std::string_view file) {
    const auto id = ed.files().dos().identify(file);
    if (!id) return;
    if (!knownAmong(known, *id)) known.push_back(*id);
    FileMemory& memory = ed.state.known;
    std::optional<FileStamp> now = stampOf(ed, file);
    FileStamp* old = stampFor(memory, *id);
    if (now && old)
        *old = *now;
    else if (now)
        memory.stamps.push_back(*now);
    else if (old)
        *old = FileStamp{*id};  // unreadable: any later state differs
}

// Whether a known file differs from what the run last loaded or wrote: its
// size and time first, its bytes when those changed.
bool changedOnDisk(Editor& ed, std::string_view file, const pc::FileIdentity& id) {
    const FileStamp* old = stampFor(ed.state.known, id);
    if (!old) return false;
    const std::optional<FileStamp> now = statOf(ed, file);
    if (!now) return true;
    if (now->size == old->size && now->modified == old->modified) return false;
    const std::optional<FileStamp> read = stampOf(ed, file);
    return !read || read->size != old->size || read->digest != old->digest;
}

// A name from the name field as the host spells it: the field holds code
// page 437, the host's names are UTF-8. A name that is UTF-8 already (given
// on the command line) stays as it is.
std::string hostFileName(std::string_view typed) {
    const bool ascii = std::all_of(typed.begin(), typed.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii || platform::looksUtf8(typed)) return std::string(typed);
    return platform::cp437TextToUtf8(typed);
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
    if (!id) return true;
    // The settings and the header file are inputs: never written over.
    const std::pair<std::string, std::string_view> inputs[] = {
        {std::string(designio::kIniFile), "the settings file"},
        {platform::alltrim(designio::cabFile(ed.state.hIni)), "the header file"}};
    for (const auto& [input, what] : inputs) {
        if (const auto in = dos.identify(input); in && *in == *id) {
            ed.SHOWMSG(shortName(name, kMessageLongest - 40) + " is " + std::string(what) + "; nothing written",
                       cTitle);
            return false;
        }
    }
    if (knownAmong(known, *id)) {
        if (!changedOnDisk(ed, name, *id)) return true;
        return ed.INQUIRE(shortName(name, kQuestionLongest - kChangedQuestion.size()) + std::string(kChangedQuestion),
                          cTitle);
    }
    const std::string question =
        shortName(name, kQuestionLongest - kReplaceQuestion.size()) + std::string(kReplaceQuestion);
    return ed.INQUIRE(question, cTitle);
}

// The links `file` has now (0 when it does not exist): a save replaces the
// file under its name, the other names keep the old bytes.
size_t linksOf(Editor& ed, std::string_view file) {
    return host::hardLinksOf(ed.files().dos().hostPath(file).string()).count;
}

// What a save that succeeded says, with the other hard links of the file
// that keep its old bytes.
std::string doneText(std::string_view done, size_t links) {
    if (links < 2) return std::string(done);
    const size_t others = links - 1;
    const std::string text = std::string(done) + "; " + std::to_string(others) +
                             (others == 1 ? " other hard link keeps" : " other hard links keep") + " the old bytes";
    return text.substr(0, kMessageLongest);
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

bool NEWDESIGN(Editor& ed) {
    if (!mayLeaveDesign(ed, "File New")) return false;
    DesignState& state = ed.state;
    state.aQueue = designio::EntityQueue();
    state.info = designio::DesignInfo();
    state.textDesign = false;
    state.cPseudoCode.reset();
    state.known.savedRecords = designRecords(state.aQueue);
    state.cFileName = std::string(kNewDesignName);
    ed.freshDesign();
    ed.recovery().unnamed(ed);
    ed.showFileName();
    ed.DRAWENTITY();
    ed.note("A new design");
    return true;
}

std::string designName(std::string_view cFile) { return std::string(cFile.substr(0, cFile.find('.'))); }

void FILEOPT(Editor& ed, int nOption, std::optional<std::string_view> given) {
    std::string typed;
    const int item = chooseItem(ed, nOption, given, typed);
    if (ed.rt().keyboard().lastkey() == platform::kEsc) return;
    const std::string cFile = hostFileName(typed);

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
            const bool recovered = ed.recovery().offer(ed, cFile);
            if (!loaded && !recovered) return;
            ed.freshDesign();
            break;
        }
    case kGenerateCode:
        if (!noLineBreakers(ed) || !generateDespiteErrors(ed)) return;
        if (!mayReplace(ed, cFile, state.known.code, "Code Generate")) return;
        GENCODE(ed, cFile, true);
        break;
    case kPseudoGenerate:
        if (GENCODE(ed, cFile, false))
            VELKGTMEMO(ed, 4, 4, 26, 74, state.cPseudoCode.value_or(""), "Code Generation", "GR+/B", false);
        break;
    default: return;
    }
    state.cFileName = designName(typed);
    ed.showFileName();
}

void WRITEFILE(Editor& ed, std::string_view cFile) {
    static constexpr std::string_view kTitle = "File Save";
    ed.PUSHMSG("Saving...");
    const size_t links = linksOf(ed, platform::rtrim(cFile));
    const platform::FileResult saved = designio::writeDesign(ed.files(), cFile, ed.state.aQueue, ed.state.info);
    ed.POPMSG();
    if (saved) {
        ed.state.textDesign = designio::isTextDesignName(cFile);
        ed.state.known.savedRecords = designRecords(ed.state.aQueue);
        remember(ed.state.known.designs, ed, platform::rtrim(cFile));
        ed.recovery().named(ed, cFile);
    }
    // A binary design has no place for a text design's header keys: say they were left out.
    const bool dropped = saved && !ed.state.textDesign && !ed.state.info.empty();
    ed.SHOWMSG(dropped ? doneText("The file has been saved; a binary design keeps no function or table", links)
               : saved ? doneText("The file has been saved", links)
                       : failureText(kSaveFailed, saved),
               kTitle);
}

bool READFILE(Editor& ed, std::string_view cFile) {
    static constexpr std::string_view kTitle = "File Load";
    ed.PUSHMSG("Loading...");
    const std::string name = platform::rtrim(cFile);
    platform::Result<designio::DesignFile> read = designio::readDesignFile(ed.files(), name);
    const platform::FileResult& loaded = read.failure();
    ed.POPMSG();
    if (loaded) {
        ed.state.aQueue = std::move(read->aQueue);
        ed.state.info = std::move(read->info);
        ed.state.textDesign = designio::isTextDesignName(name);
        ed.state.known.savedRecords = designRecords(ed.state.aQueue);
        remember(ed.state.known.designs, ed, name);
        ed.recovery().named(ed, name);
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
        ed.SHOWMSG(
            why.size() <= kMessageLongest ? why : shortName(name, kMessageLongest - 25) + " is not a design file",
            kTitle);
    } else {
        ed.SHOWMSG(failureText(kLoadFailed, loaded), kTitle);
    }
    return loaded.ok();
}

bool GENCODE(Editor& ed, std::string_view cFile, bool lToFile) {
    static constexpr std::string_view kTitle = "Code Generate";
    DesignState& state = ed.state;
    if (!noLineBreakers(ed)) return false;
    ed.PUSHMSG("Saving...");
    platform::Result<designio::CodeSettings> read = designio::readCodeSettings(state.hIni, ed.files());
    if (!read) {
        ed.POPMSG();
        const std::string header = designio::cabFile(state.hIni);
        ed.SHOWMSG(failureText("No code: cannot read " + shortName(platform::alltrim(header), 30), read.failure()),
                   kTitle);
        return false;
    }
    designio::CodeSettings& settings = *read;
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
    size_t links = 0;
    if (lToFile) {
        const std::string name = platform::rtrim(cFile);
        links = linksOf(ed, name);
        written = platform::replaceFile(ed.files(), name, code);
        if (written) remember(state.known.code, ed, name);
    } else {
        state.cPseudoCode = std::move(code);
    }
    ed.POPMSG();
    ed.SHOWMSG(written ? doneText("The code has been generated", links) : failureText(kSaveFailed, written), kTitle);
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
