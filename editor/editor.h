// The designer: its module-level state for one run and the services the
// editor's screens share. One Editor is made by whoever wires a run together
// (the program, a test) over a run time, a graphics terminal and the library.
//
//   editor::Editor ed({rt, gt, lib});
//   rt.run([&] { ed.MAIN(designName); });
//
// The entity forms, the queue browser and the File menu are free functions
// taking the Editor (editor/forms.h, editor/queue_browser.h, editor/file_menu.h).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "designio/footprint.h"
#include "editor/design_state.h"
#include "editor/tools.h"

namespace platform {
class Runtime;
class Screen;
class Files;
}  // namespace platform
namespace terminal {
class GraphicsTerminal;
}
namespace library {
class Library;
}

namespace editor {

// Screen layout of the editor.
inline constexpr int kDesignTop = 4;                                   // screen row of design row 0
inline constexpr int kDesignBottom = kDesignTop + designio::kLastRow;  // screen row of the last design row
inline constexpr int kLastCol = designio::kLastColumn;
inline constexpr int kStatusRow = 29;
inline constexpr int kPositionCol = 74;  // "rr:cc" on the status line

// The status message under every other while the editor runs.
inline constexpr std::string_view kReadyMessage = "Push Enter to draw a new entity";

// What the designer works through.
struct Context {
    platform::Runtime& rt;
    terminal::GraphicsTerminal& gt;
    library::Library& lib;
    std::ostream* errors = nullptr;  // where failures at exit go; null: standard error
    bool keepRecovery = false;       // keep a recovery file of unsaved work (editor/recovery.h)
};

// The pencil's place: a screen row (kDesignTop..kDesignBottom) and column (0..kLastCol).
struct Pencil {
    int row = kDesignTop;
    int col = 0;
    bool operator==(const Pencil&) const = default;
};

// The pencil after `key`, clamped to the design area; keys that do not move
// it leave it where it is.
Pencil movePencil(Pencil pencil, int key);

class Editor final {
public:
    explicit Editor(Context context);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The module-level state: aQueue, aMsgStack, hIni, cFileName, ...
    DesignState state;

    // What the status line says beside the ready message until the next key.
    void note(std::string_view text) { tools_.note = std::string(text); }
    const std::string& note() const { return tools_.note; }
    // The undo history, the selection, the recovery file, the mouse's clicks
    // and the last find.
    History& history() { return tools_.history; }
    Selection& selection() { return tools_.selection; }
    Recovery& recovery() { return tools_.recovery; }
    MouseState& mouse() { return tools_.mouse; }
    LastFind& lastFind() { return tools_.lastFind; }
    // The queue was replaced whole (File New, a design loaded or recovered):
    // a history of its own, nothing selected.
    void freshDesign() {
        tools_.history.clear();
        tools_.selection.clear();
    }

    platform::Runtime& rt() { return ctx_.rt; }
    platform::Screen& screen();
    platform::Files& files();
    terminal::GraphicsTerminal& gt() { return ctx_.gt; }
    library::Library& lib() { return ctx_.lib; }

    // --- start-up, loop and exit ---------------------------------------------
    // The program: terminal on, configuration, screen, welcome box, loop,
    // configuration written. Registers MYEXIT with the run time.
    void MAIN(std::optional<std::string> cFile = std::nullopt);
    // The exit procedure: GTCLOSE, then any failure of the exit on `errors`.
    void MYEXIT();

    // The steps of MAIN, for `velksd render` and tests.
    void startTerminal();                     // GTINIT(4), form settings, SETCANCEL(.F.)
    void loadConfiguration();                 // hIni and cFileName
    void paintScreen();                       // header rows 0-3 and the blank status line
    void showFileName();                      // the "File: " line
    void showPosition(const Pencil& pencil);  // "rr:cc" at (29, 74) in "R/W"
    // One turn of the loop: position, pencil, key, action, clamp. Returns
    // false when the user confirmed leaving.
    bool loopStep(Pencil& pencil);
    // Acts on one key of the loop (no clamp). False after a confirmed Esc.
    bool actOnKey(int key, const Pencil& pencil);
    // DEFAULTFILE set and "velksd.ini" written; false (and the failure kept
    // for MYEXIT) when the file could not be written.
    bool saveConfiguration();

    // --- the editor's services -------------------------------------------------
    // The key code, or 0 when none came within nWait seconds (0: no limit;
    // omitted: 0.01). Starts SCREENSAVE after TIMESCREENSAVER idle seconds.
    int OWNINKEY(std::optional<double> nWait = std::nullopt);
    // Loads and selects a font file when it exists; otherwise nothing.
    void CHARGEFONT(std::string_view cFile);
    // Draws the pencil over a cell (saving the cell) or puts the cell back.
    void MYPENCIL(int nRow, int nCol, bool lShow);
    // The whole design, repainted.
    void DRAWENTITY();

    // Status-line stack (row 29).
    void PUSHMSG(std::string_view cMsg);
    void POPMSG();
    // Yes/no question box; true for Y.
    bool INQUIRE(std::string_view cMsg, std::string_view cTitle);
    // Message box until a key.
    void SHOWMSG(std::string_view cMsg, std::string_view cTitle);
    // A tone unless ALLOWSOUND says no.
    void OWNTONE(double nFreq, double nDur);
    // The welcome box, up to 30 seconds.
    void MSGINIT();

    // The failure MYEXIT reports, if any.
    const std::optional<std::string>& exitFailure() const { return exitFailure_; }

    // What the user is asked, shown or given to fill in from here on (a
    // question when `question`), innermost last; the host hears of the
    // innermost, or of none. Use WaitingFor rather than these two.
    void pushWaiting(std::string_view what, bool question);
    void popWaiting();

private:
    // The library's window box.
    void winBox(int top, int left, int bottom, int right, std::string_view colour, std::string_view title);

    void tellHost();

    Context ctx_;
    Tools tools_;
    std::optional<std::string> exitFailure_;
    bool exitRegistered_ = false;
    std::vector<std::pair<std::string, bool>> waiting_;
};

// A question, message, form or menu open for the guard's lifetime.
class WaitingFor {
public:
    WaitingFor(Editor& ed, std::string_view what, bool question = false) : ed_(ed) { ed_.pushWaiting(what, question); }
    ~WaitingFor() { ed_.popWaiting(); }
    WaitingFor(const WaitingFor&) = delete;
    WaitingFor& operator=(const WaitingFor&) = delete;

private:
    Editor& ed_;
};

}  // namespace editor
