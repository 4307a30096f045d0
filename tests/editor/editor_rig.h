// An editor on a fresh modelled PC: a headless host driven by a key script
// given in the test, the run time, the graphics terminal and the library,
// with the DOS files in a scratch directory.
//
//   editor::testing::Rig rig(dir_, "key Esc\nkey y\n");
//   rig.run([&] { rig.start(); answer = rig.ed.INQUIRE("Quit? (Y/N)", "Exit"); });
//   EXPECT_EQ(rig.row(21), ...);
#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "editor/system.h"
#include "host/cp437.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_reader.h"
#include "library/library.h"
#include "pc/machine.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace editor::testing {

struct Rig {
    Rig(const std::filesystem::path& directory, std::string_view script)
        : host(host::parseKeyScript(script, "script"), hostErrors),
          system(host, SystemOptions{pc::MachineOptions{true, true, directory}, {}, &errors}) {}

    // The editor loop over `design`, the pencil at design 0,0 and the ready
    // message shown, until the script is used up; `setUp` runs after the
    // terminal starts, before the design is drawn.
    int loop(const std::vector<designio::Entity>& design, const std::function<void()>& setUp = {}) {
        return run([&] {
            start();
            if (setUp) setUp();
            for (const designio::Entity& e : design) ed.state.aQueue.append(e);
            ed.DRAWENTITY();
            ed.PUSHMSG(kReadyMessage);
            Pencil pencil;
            while (ed.loopStep(pencil)) {
            }
        });
    }

    // Runs `body` as the program's main routine (exit procedures included);
    // the exit status. A used-up script ends the run where it stands, with 0.
    int run(const std::function<void()>& body) {
        try {
            return rt.run([&] {
                lib.startUp();
                body();
            });
        } catch (const host::StopRun& stop) {
            return stop.status;
        }
    }

    // The terminal on, the configuration read and the fixed screen painted,
    // as MAIN does before its welcome box.
    void start() {
        ed.startTerminal();
        ed.loadConfiguration();
        ed.paintScreen();
    }

    // The design as it stands.
    std::vector<designio::Entity> queue() const { return {ed.state.aQueue.begin(), ed.state.aQueue.end()}; }

    // The script step that moves the mouse to the middle of design cell
    // (row, col), with a button action ("left", "release").
    static std::string mouseAt(int row, int col, const std::string& action = "") {
        return "mouse " + std::to_string(col * 8 + 4) + " " + std::to_string((row + kDesignTop) * 16 + 8) + " " +
               action + "\n";
    }

    // The screen as the reader sees it now.
    host::ScreenText screen() {
        host::Frame frame;
        machine.renderFrame(frame);
        return host.reader().read(frame, host::paletteOf(machine));
    }
    // One row's characters as code page 437 bytes, unknown cells as '?'.
    std::string row(int r) { return rowOf(screen(), r); }
    // One row of a screen read, as above.
    static std::string rowOf(const host::ScreenText& text, int r) {
        std::string out;
        for (int c = 0; c < text.columns; ++c) {
            const host::Cell& cell = text.at(r, c);
            out += cell.known ? char(cell.ch) : '?';
        }
        return out;
    }

    // From now on, the screen and the cursor position at every idle event,
    // that is every 1000 empty keyboard polls (a script "wait 11" gives one).
    struct Seen {
        host::ScreenText screen;
        int row = 0, col = 0;
    };
    void watchWaits() {
        rt.events().add(
            [this](int) {
                Seen seen{screen()};
                gt.getCursorPos(seen.row, seen.col);
                waits.push_back(std::move(seen));
            },
            platform::kIdleEvent);
    }
    std::vector<Seen> waits;

    // Pixels of a cell, row by row.
    std::vector<int> cellPixels(int r, int c) {
        std::vector<int> out;
        for (int y = r * 16; y < r * 16 + 16; ++y)
            for (int x = c * 8; x < c * 8 + 8; ++x) out.push_back(machine.pixel(y, x));
        return out;
    }

    std::ostringstream hostErrors;
    std::ostringstream errors;
    host::HeadlessHost host;
    System system;
    pc::Machine& machine = system.machine;
    platform::Runtime& rt = system.rt;
    terminal::GraphicsTerminal& gt = system.gt;
    library::Library& lib = system.lib;
    Editor& ed = system.ed;
};

}  // namespace editor::testing
