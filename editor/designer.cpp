// MAIN: start-up, the editor loop and the exit; the key wait with its screen
// saver and the font loader.
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "designio/config.h"
#include "editor/change.h"
#include "editor/editor.h"
#include "editor/file_menu.h"
#include "editor/forms.h"
#include "editor/mouse.h"
#include "editor/status.h"
#include "editor/table_fields.h"
#include "editor/queue_browser.h"
#include "library/library.h"
#include "library/screensaver.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"
#include "terminal/graphics_terminal.h"

namespace editor {

namespace {

constexpr std::string_view kTitle = "Screen Designer, VELK.SD.";
constexpr std::string_view kTitleCredit = " A screen designer for Clipper programs, free software";
constexpr std::string_view kKeyBar = "<\xD9 New Entity  F2 File  F10 Entity Queue  Esc Exit";
constexpr std::string_view kExitQuestion = "Are you sure you want to exit to DOS? (Y/N)";
// Added by OWNINKEY each time the clock reading goes backwards, so readings after midnight keep
// counting on from the day before.
constexpr double kSecondsPerDay = 86400;

// The ruler: ten cells per mark, 0xC5 then nine 0xC2, eight times.
std::string ruler() {
    std::string out;
    // Eight marks of ten cells give 80 cells, drawn on header row 3 by paintScreen.
    for (int i = 0; i < 8; ++i) out += "\xC5\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2";
    return out;
}

// Blank-filled or cut to `width`.
std::string fit(std::string_view text, size_t width) {
    // substr stops at the text's end and resize pads with blanks: fit("DEMO", 6) gives "DEMO  ",
    // fit("ABCDEFG", 3) gives "ABC".
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace

Editor::Editor(Context context) : ctx_(context) { tools_.recovery.enabled = context.keepRecovery; }

platform::Screen& Editor::screen() { return ctx_.rt.screen(); }
platform::Files& Editor::files() { return ctx_.rt.files(); }

// --- start-up ---------------------------------------------------------------

void Editor::startTerminal() {
    // The handle is kept for GTCLOSE in MYEXIT. The flag registers the exit procedure only once,
    // however often startTerminal is called.
    state.nGtHandle = gt().GTINIT(terminal::kPlanarInitMode);
    if (!exitRegistered_) {
        exitRegistered_ = true;
        rt().process().addExitProcedure([this] { MYEXIT(); });
    }
    platform::Settings& settings = rt().settings();
    settings.scoreboard(false);
    settings.confirm(true);
    settings.bell(false);
    rt().keyboard().setcancel(false);
}

void Editor::loadConfiguration() {
    // On a failed read the Ini is empty and the failure stays in configRead. MAIN shows it, and
    // saveConfiguration then refuses to write the file.
    platform::Result<platform::Ini> loaded = designio::loadConfig(files());
    state.configRead = loaded.failure();
    state.hIni = std::move(loaded).valueOr(platform::Ini());
    state.cFileName = designio::defaultFile(state.hIni);
}

void Editor::paintScreen() {
    platform::Screen& s = screen();
    s.setcolor("GR+/B");
    // Clears header rows 0 to 3 in the colour just set, then blanks the whole status row in N/W.
    s.scroll(0, 0, 3, kLastCol, 0);
    s.say(kStatusRow, 0, std::string(size_t(kLastCol + 1), ' '), "N/W");
    CHARGEFONT("courier.fon");
    s.say(0, 1, std::string(kTitle) + std::string(kTitleCredit));
    // Only the title is drawn in the font CHARGEFONT loads, when courier.fon is found; font 0 is
    // selected again before the key bar.
    gt().VESASETFON(0);
    s.say(1, 1, kKeyBar, "W+/B");
    showFileName();
    s.say(3, 0, ruler());
}

void Editor::showFileName() { screen().say(2, 1, "File: " + fit(state.cFileName.value_or(""), 30), "W/B"); }

void Editor::showPosition(const Pencil& pencil) {
    char text[16];
    // Shows the design row, not the screen row: pencil at screen row 7, column 12 gives " 3:12".
    std::snprintf(text, sizeof text, "%2d:%2d", pencil.row - kDesignTop, pencil.col);
    screen().say(kStatusRow, kPositionCol, text, "R/W");
}

// The order matters: the terminal is set up before anything is drawn, and the welcome box comes
// before any configuration error. A file named on the command line goes through the File menu with
// option 2; only without one is a recovered design offered.
void Editor::MAIN(std::optional<std::string> cFile) {
    startTerminal();
    loadConfiguration();
    paintScreen();
    MSGINIT();
    if (!state.configRead)
        SHOWMSG(("Cannot read velksd.ini: " + state.configRead.reason()).substr(0, 75), "velksd.ini");
    Pencil pencil;
    screen().setcursor(0);
    DRAWENTITY();
    PUSHMSG(kReadyMessage);
    if (cFile) {
        FILEOPT(*this, 2, *cFile);
        DRAWENTITY();
    } else if (tools_.recovery.offer(*this, {})) {
        DRAWENTITY();
    }
    while (loopStep(pencil)) {
    }
    tools_.recovery.discard(*this);
    POPMSG();
    // A configuration that was not written makes the process end with errorlevel 1; the reason is
    // printed by MYEXIT.
    if (!saveConfiguration()) rt().process().errorlevel(1);
}

// --- the loop -----------------------------------------------------------------

Pencil movePencil(Pencil p, int key) {
    // Tab and Shift+Tab move six columns; the clamp below keeps the result inside the design area.
    // For example, Shift+Tab at column 2 gives -4, which becomes 0.
    switch (key) {
    case platform::kUp: --p.row; break;
    case platform::kDown: ++p.row; break;
    case platform::kRight: ++p.col; break;
    case platform::kLeft: --p.col; break;
    case platform::kTab: p.col += 6; break;
    case platform::kShiftTab: p.col -= 6; break;
    case platform::kHome: p.col = 0; break;
    case platform::kEnd: p.col = kLastCol; break;
    case platform::kPgUp: p.row = kDesignTop; break;
    case platform::kPgDn: p.row = kDesignBottom; break;
    default: break;
    }
    p.row = std::max(std::min(p.row, kDesignBottom), kDesignTop);
    p.col = std::max(std::min(p.col, kLastCol), 0);
    return p;
}

bool Editor::loopStep(Pencil& pencil) {
    showPosition(pencil);
    showNote(*this, pencil);
    screen().devpos(pencil.row, pencil.col);
    // The pencil is drawn while waiting for the key and the cell is put back before acting, so
    // actions draw on the real cell. The note lasts only until the next key.
    MYPENCIL(pencil.row, pencil.col, true);
    const int key = OWNINKEY(0);
    MYPENCIL(pencil.row, pencil.col, false);
    tools_.note.clear();
    // A key taken by the tools ends the turn: actOnKey is not called and the pencil does not move.
    if (actOnToolKey(*this, key, pencil)) return true;
    const bool go = actOnKey(key, pencil);
    pencil = movePencil(pencil, key);
    return go;
}

bool Editor::actOnKey(int key, const Pencil& pencil) {
    const int r = pencil.row - kDesignTop, c = pencil.col;
    switch (key) {
    case platform::kF2:
        FILEOPT(*this, 0);
        DRAWENTITY();
        break;
    case platform::kF10:
        QUEUE(*this);
        DRAWENTITY();
        break;
    case platform::kF6: {
        // The fields placed are one change of the queue.
        const designio::EntityQueue before = state.aQueue;
        if (pickTableField(*this, r, c)) {
            recordChange(*this, before);
            DRAWENTITY();
        }
        break;
    }
    // The loop ends only when both answers are yes. The unsaved-changes question comes only after
    // the exit is confirmed, and only if the design changed since it was loaded or saved.
    case platform::kEsc: return !(INQUIRE(kExitQuestion, "Exit") && mayLeaveDesign(*this, "Exit"));
    case platform::kEnter: {
        // The new entity's form starts at the pencil; a line runs from
        // it to column 0 or row 0 until the user says otherwise.
        const designio::EntityKind kind{NEWENTITY(*this)};
        if (kind == designio::EntityKind::None) return true;
        // For a vertical line at design row 5, column 10 the points are (5,10) and (0,10); a
        // horizontal line gets (5,10) and (5,0); any other kind starts with both points at the
        // pencil.
        const int r2 = kind == designio::EntityKind::VerticalLine ? 0 : r;
        const int c2 = kind == designio::EntityKind::HorizontalLine ? 0 : c;
        change(*this, [&] { openForm(*this, designio::Entity(kind, r, c, r2, c2), -1); });
        break;
    }
    default: break;
    }
    return true;
}

// --- exit -------------------------------------------------------------------

bool Editor::saveConfiguration() {
    // A file that could not be read is never written, so its contents on disk are not replaced by
    // defaults.
    if (!state.configRead) {
        exitFailure_ = "velksd: cannot read " + std::string(designio::kIniFile) + ": " + state.configRead.reason() +
                       "; it was not written";
        return false;
    }
    const platform::FileResult saved = designio::saveConfig(files(), state.hIni, state.cFileName.value_or(""));
    if (saved) return true;
    exitFailure_ = "velksd: cannot write " + std::string(designio::kIniFile) + ": " + saved.reason() +
                   "; the file was left as it was";
    return false;
}

void Editor::MYEXIT() {
    gt().GTCLOSE(state.nGtHandle);
    // Goes to ctx_.errors when one was given, otherwise to std::cerr.
    if (exitFailure_) (ctx_.errors ? *ctx_.errors : std::cerr) << *exitFailure_ << std::endl;
}

// --- services -----------------------------------------------------------------

int Editor::OWNINKEY(std::optional<double> nWait) {
    // An idle time of zero or less never starts the saver.
    const double nSaver = designio::timeScreenSaver(state.hIni);
    const double wait = nWait.value_or(0.01);
    platform::Clock& clock = rt().clock();
    // The clock restarts at midnight; days passed are added back so that a
    // wait across midnight ends on time.
    double day = 0, previous = clock.seconds();
    auto now = [&] {
        const double t = clock.seconds();
        if (t < previous) day += kSecondsPerDay;
        previous = t;
        return t + day;
    };
    const double nEnd = now() + wait;
    // After each saver run nLast is reset, so the next run needs another nSaver idle seconds. Each
    // call starts counting anew, so a key also restarts the count.
    double nLast = nEnd;
    int key = 0;
    // A wait of 0 loops until a key comes. Each pass watches the pointer, gives the recovery file
    // its idle turn and polls the keyboard.
    while (key == 0 && (wait == 0 || now() < nEnd)) {
        watchPointer(*this);
        tools_.recovery.idle(*this);
        key = rt().keyboard().inkey();
        if (key != 0) tools_.recovery.keyed();
        if (nSaver > 0 && nLast + nSaver < now()) {
            library::SCREENSAVE(lib());
            nLast = now();
        }
    }
    return key;
}

void Editor::CHARGEFONT(std::string_view cFile) {
    // With no font file found nothing changes; otherwise the loaded font is selected as font 2.
    const std::optional<std::string> path = gt().findFontFile(cFile);
    if (!path) return;
    gt().VESALOADFO(*path);
    gt().VESASETFON(2);
}

}  // namespace editor
