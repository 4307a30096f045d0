// Unsaved work kept beside the design. While the design differs from what
// was last loaded or saved, a copy in the design's own format is kept in
// ".NAME.velksd-recovery" in the design file's directory (NAME its file name,
// as SCREEN.PRF): written from the idle loop at most every kRecoverySeconds,
// and at once when a signal ends the program. A save or a clean exit removes
// it; loading a design, or starting with one, offers a recovery file found
// for it. Every write goes through the replacing writer.
#pragma once

#include <string>
#include <string_view>

namespace editor {

class Editor;

// The least time between two writes from the idle loop, in seconds.
inline constexpr double kRecoverySeconds = 3;

// The recovery file's name beside `designFile` (a DOS name, directories
// kept): "C:\WORK\SCREEN.PRF" gives "C:\WORK\.SCREEN.PRF.velksd-recovery".
std::string recoveryName(std::string_view designFile);

class Recovery {
public:
    // Whether this run keeps recovery files (the window does; a headless run
    // only when asked).
    bool enabled = false;

    // From the idle loop: writes the recovery file when the design changed
    // since it was last written and the time has come; removes it when the
    // design is back to what was saved. Looks at the design only after
    // keyed() said a key came, so an idle designer costs nothing.
    void idle(Editor& ed);
    // A key (or mouse action) was taken: the design may change.
    void keyed() { pending_ = true; }
    // Writes it now if the design has unsaved changes (a signal ends the run).
    void writeNow(Editor& ed);
    // The design was saved as (or loaded from) `designFile`: the recovery
    // file written so far goes; later ones are named after `designFile`.
    void named(Editor& ed, std::string_view designFile);
    // A new design took the place of the last (File New): the recovery file
    // written so far goes; later ones are named after the new design name.
    void unnamed(Editor& ed);
    // The user left the design on purpose: its recovery file goes.
    void discard(Editor& ed);
    // Offers the recovery file of `designFile` (empty: the current design's)
    // when there is one: "A
    // recovered design of NAME from TIME exists. Load it? (Y/N)". Y puts its
    // entities in the queue (true); N renames it aside, with its time in the
    // name, so it is neither lost nor offered again.
    bool offer(Editor& ed, std::string_view designFile);

private:
    // The design file the recovery file is named after.
    std::string designFile(const Editor& ed) const;
    void write(Editor& ed, const std::string& records);
    void remove(Editor& ed);

    std::string designFile_;  // set once loaded or saved; else cFileName + ".PRF"
    std::string written_;     // the recovery file written, if any
    std::string records_;     // what it holds
    double last_ = -1;        // clock seconds of the last look
    bool failed_ = false;     // the last write failed and was said
    bool pending_ = true;     // a key came since the last look
};

}  // namespace editor
