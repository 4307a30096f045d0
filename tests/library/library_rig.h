// A library over a fresh modelled PC: the run time, the graphics terminal
// (put on the screen by GTINIT, or left off so the run time's character
// grid takes the output) and a host whose virtual clock moves on every pump
// and which presses keys at given times.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "library/library.h"
#include "pc/machine.h"
#include "platform/char_terminal.h"
#include "platform/runtime.h"
#include "support/scratch_dir.h"
#include "support/scripted_host.h"
#include "terminal/graphics_terminal.h"

namespace library::testing {

inline constexpr uint16_t kKeyA = 0x1E61;  // 'a' as the keyboard gives it

struct RigOptions {
    bool graphics = true;  // GTINIT(mode); otherwise the character grid
    bool vesa = true;
    int mode = terminal::kPlanarInitMode;
};

struct Rig {
    explicit Rig(RigOptions o = {})
        : machine(host, pc::MachineOptions{o.vesa, true, dir.path()}),
          rt(machine),
          gt(machine, rt, terminal::installInto(rt.screen())),
          lib(rt, gt) {
        if (o.graphics) gt.GTINIT(o.mode);
    }

    // The character grid (when the graphics terminal is off).
    platform::CharTerminal& grid() { return dynamic_cast<platform::CharTerminal&>(rt.screen().terminal()); }

    std::vector<int> pixels() {
        std::vector<int> out;
        for (int y = 0; y < gt.display().screenHeight; ++y)
            for (int x = 0; x < gt.display().screenWidth; ++x) out.push_back(machine.pixel(y, x));
        return out;
    }
    // Files in the run's private region directory.
    size_t regionFiles() {
        const auto& d = machine.dos().privateDirectory();
        return size_t(std::distance(std::filesystem::directory_iterator(d), std::filesystem::directory_iterator()));
    }

    test_support::ScratchDir dir;
    test_support::ScriptedHost host = [] {
        test_support::ScriptedHost h;
        h.patienceMicros.reset();  // keys come at their times; the program may wait for them
        return h;
    }();
    pc::Machine machine;
    platform::Runtime rt;
    terminal::GraphicsTerminal gt;
    Library lib;
};

}  // namespace library::testing
