// A graphics terminal on a fresh modelled PC with a null host, and a small
// stand-in for the run time's side of the terminal interface.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "pc/machine.h"
#include "platform/events.h"
#include "platform/terminal.h"
#include "support/null_host.h"
#include "support/scratch_dir.h"
#include "terminal/graphics_terminal.h"

namespace terminal::testing {

// Thrown by FakeContext::quit so a test sees the exit status.
struct Quit {
    int status;
};

class FakeContext final : public platform::TerminalContext {
public:
    platform::CellColours standardColours() const override { return colours; }
    int cursorShape() const override { return shape; }
    int setCursorShape(int s) override { return std::exchange(shape, s); }
    std::string setColour(std::optional<std::string> setting) override {
        std::string old = colour;
        if (setting) colour = *setting;
        return old;
    }
    void setBlink(bool b) override { blink = b; }
    platform::Events& events() override { return dispatcher; }
    [[noreturn]] void quit(int status) override { throw Quit{status}; }

    platform::CellColours colours{15, 1};
    int shape = 1;
    std::string colour = "W/N";
    bool blink = true;
    platform::Events dispatcher;
};

struct RigOptions {
    bool vesa = true;
    bool mouse = true;
    std::string fontDirectory = {};  // the shipped fonts' directory
};

// The terminal, the PC it draws on and the run time stand-in.
struct Rig {
    explicit Rig(RigOptions o = {}, host::Host* customHost = nullptr)
        : host(customHost ? customHost : &nullHost),
          machine(*host, pc::MachineOptions{o.vesa, o.mouse, dir.path()}),
          gt(machine, context, TerminalOptions{&errors, {}, o.fontDirectory}) {}

    // GTINIT(mode), failing the test when the program would end.
    void init(int mode) { gt.GTINIT(mode); }

    int pixel(int y, int x) { return machine.pixel(y, x); }
    // Pixels of a cell, row by row, as colour numbers.
    std::vector<int> cellPixels(int row, int col) {
        std::vector<int> out;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = col * 8; x < col * 8 + 8; ++x) out.push_back(machine.pixel(y, x));
        return out;
    }
    // What a glyph of the 8 x 16 BIOS font looks like in a cell.
    static std::vector<int> glyphPixels(uint8_t ch, int fg, int bg);

    test_support::ScratchDir dir;
    test_support::NullHost nullHost;
    host::Host* host;
    pc::Machine machine;
    FakeContext context;
    std::ostringstream errors;
    GraphicsTerminal gt;
};

}  // namespace terminal::testing
