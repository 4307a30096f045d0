#include "terminal/graphics_terminal.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>

#include "platform/events.h"

namespace terminal {

namespace {

// Display mode GTINIT sets for each of its modes 0..4.
constexpr std::array<uint16_t, 5> kInitModes = {kVbe640x400, kVbe640x480, kVbe800x600, kVbe1024x768, kModePlanar};

// Pixel position of a cell row or column, in the 16-bit pixel space.
uint16_t cellY(int row) { return uint16_t(unsigned(row) * 16u); }
uint16_t cellX(int col) { return uint16_t(unsigned(col) * 8u); }

// Text cursor bar height for a cursor shape; 0 for none.
int cursorBarHeight(int shape) {
    switch (shape) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 6;
    case 3: return 14;
    case 4: return 6;
    default: return shape;
    }
}

}  // namespace

TerminalOptions installInto(platform::Screen& screen) {
    TerminalOptions options;
    options.install = [&screen](platform::Terminal* terminal) {
        if (terminal)
            screen.install(*terminal);
        else
            screen.uninstall();
    };
    return options;
}

GraphicsTerminal::GraphicsTerminal(pc::Machine& machine, platform::TerminalContext& context, TerminalOptions options)
    : machine_(machine),
      context_(context),
      options_(std::move(options)),
      rm_(machine),
      timing_(rm_),
      video_(rm_, display_, timing_),
      primitives_(rm_, display_, scratchRow_),
      mouse_(rm_, display_, primitives_),
      regions_(rm_, display_, primitives_, mouse_, scratchRow_),
      text_(rm_, display_, primitives_, scratchRow_, userFont_) {}

GraphicsTerminal::~GraphicsTerminal() {
    for (int handle : receivers_) context_.events().remove(handle);
    if (installed_ && options_.install) options_.install(nullptr);
}

// --- video modes --------------------------------------------------------------

[[noreturn]] void GraphicsTerminal::fatal(std::string_view message, int status) {
    (options_.errors ? *options_.errors : std::cerr) << message << '\n';
    context_.quit(status);
    std::abort();  // quit never comes back
}

int GraphicsTerminal::GTINIT(int nMode) {
    if (nMode < 0 || nMode > kPlanarInitMode) {
        NOSUPPORT();
        fatal(kNoSupportMessage, kExitNoSupport);
    }
    bool lPlanar = nMode == kPlanarInitMode;
    GTINFO(lPlanar);
    if (!ISVESA() && !lPlanar) {
        NOVESAMSG();
        fatal(kNoVesaMessage, kExitNoVesa);
    }
    VESAMODE(kModePlanar);
    int handle = GTINSTALL();
    video_.setVideoMode(kInitModes[size_t(nMode)], Video::Memory::Clear);
    context_.setBlink(false);
    return handle;
}

// --- install and close -----------------------------------------------------------

int GraphicsTerminal::GTINSTALL() {
    text_.installFonts();
    mouse_.mouseReset();
    mouse_.mouseInstall();
    mouse_.setMouseX(uint16_t(display_.screenWidth / 2));
    mouse_.setMouseY(uint16_t(display_.screenHeight / 2));
    idleHandle_ = context_.events().add(
        [this](int event) {
            if (event == platform::kIdleEvent) flashCursor();
        },
        -1);
    receivers_.insert(idleHandle_);
    installed_ = true;
    if (options_.install) options_.install(this);
    return idleHandle_;
}

void GraphicsTerminal::GTCLOSE(std::optional<int> nHandle) {
    if (nHandle && context_.events().remove(*nHandle)) receivers_.erase(*nHandle);
    mouse_.mouseRemove();
    video_.setVideoMode(kModeText, Video::Memory::Clear);
    if (installed_ && options_.install) options_.install(nullptr);
    installed_ = false;
}

// --- terminal operations -------------------------------------------------------

void GraphicsTerminal::setCursorPos(int row, int col) {
    cursorRow_ = uint8_t(row);
    cursorCol_ = uint8_t(col);
}

void GraphicsTerminal::getCursorPos(int& row, int& col) const {
    row = cursorRow_;
    col = cursorCol_;
}

void GraphicsTerminal::writeCells(int row, int col, std::string_view text) {
    platform::CellColours colours = context_.standardColours();
    text_.renderText(cellY(row), cellX(col), text, colours.fg, colours.bg);
    setCursorPos(row, int((unsigned(col) + unsigned(text.size())) & 0xFF));
}

void GraphicsTerminal::writeAt(int row, int col, std::string_view text) {
    MouseHidden hidden(mouse_);
    writeCells(row, col, text);
}

void GraphicsTerminal::writeAtCursor(std::string_view text) { writeAt(cursorRow_, cursorCol_, text); }

void GraphicsTerminal::writeConsole(std::string_view text) {
    if (text == "\r\n") {
        setCursorPos(cursorRow_ + 1, 0);
        return;
    }
    writeAtCursor(text);
}

void GraphicsTerminal::repeatChar(int row, int col, uint8_t ch, int count) {
    // No run is wider than the 16-bit pixel space of 8192 cells.
    std::string run(size_t(std::clamp(count, 0, 8192)), char(ch));
    MouseHidden hidden(mouse_);
    writeCells(row, col, run);
    setCursorPos(row, int((unsigned(col) + unsigned(count)) & 0xFF));
}

void GraphicsTerminal::paintBox(int top, int left, int bottom, int right, std::string_view f) {
    MouseHidden hidden(mouse_);
    fillBoxInside(top, left, bottom, right, kBoxFill, f);
    writeCells(top, left + 1, std::string(size_t(right - left), f[1]));
    writeCells(top, left, f.substr(0, 1));
    writeCells(top, right, f.substr(2, 1));
    for (int r = top + 1; r < bottom; ++r) {
        writeCells(r, left, f.substr(3, 1));
        writeCells(r, right, f.substr(7, 1));
    }
    writeCells(bottom, left + 1, std::string(size_t(right - left), f[5]));
    writeCells(bottom, right, f.substr(4, 1));
    writeCells(bottom, left, f.substr(6, 1));
}

void GraphicsTerminal::scrollRegion(int top, int left, int bottom, int right, int lines) {
    if (top > bottom || left > right) return;
    MouseHidden hidden(mouse_);
    uint8_t bg = context_.standardColours().bg;
    if (display_.planarMode) {
        pc::Registers r;
        r.ax = uint16_t((lines >= 0 ? 0x0600 : 0x0700) | (std::abs((long long)lines) & 0xFF));
        r.setBh(bg);
        r.setCh(uint8_t(top));
        r.setCl(uint8_t(left));
        r.setDh(uint8_t(bottom));
        r.setDl(uint8_t(right));
        rm_.realModeInterrupt(0x10, r);
        return;
    }
    if (lines == 0) {
        for (long long y = (long long)top * 16; y <= (long long)(bottom + 1) * 16 - 1; ++y)
            primitives_.hline(uint16_t(y), cellX(left), uint16_t(cellX(right) + 7), bg);
        return;
    }
    // The part that stays visible goes through a region file to its new place.
    auto cellOf = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    const long long n = lines;
    std::array<char, kRegionNameSize> name{};
    if (n > 0) {
        regions_.saveRegion(cellOf(top + n), left, bottom, right, name);
        regions_.restoreRegion(top, left, cellOf(bottom - n), right, name.data());
    } else {
        regions_.saveRegion(top, left, cellOf(bottom + n), right, name);
        regions_.restoreRegion(cellOf(top - n), left, bottom, right, name.data());
    }
    rm_.dos().remove(name.data());
}

int GraphicsTerminal::regionSaveSize(int top, int left, int bottom, int right) const {
    return regions_.regionSaveSize(top, left, bottom, right);
}

std::string GraphicsTerminal::saveRegion(int top, int left, int bottom, int right) {
    std::array<char, kRegionNameSize> name{};
    regions_.saveRegion(top, left, bottom, right, name);
    return std::string(name.data());
}

void GraphicsTerminal::restoreRegion(int top, int left, int bottom, int right, std::string_view saved) {
    regions_.restoreRegion(top, left, bottom, right, saved);
}

// --- the text cursor ----------------------------------------------------------

void GraphicsTerminal::flashCursor() {
    int h = std::min(cursorBarHeight(context_.cursorShape()), 16);
    if (h <= 0) return;
    uint16_t bank = display_.currentBank;
    bool wasVisible = mouse_.cursorVisible();
    mouse_.hideMouseCursor();

    uint16_t top = uint16_t(cursorRow_ * 16 + 16 - h), bottom = uint16_t(cursorRow_ * 16 + 15);
    uint16_t left = uint16_t(cursorCol_ * 8), right = uint16_t(left + 7);
    std::array<uint8_t, 128> saved{};
    primitives_.getBlock(top, left, bottom, right, saved);
    primitives_.fillRect(top, left, bottom, right, 15);
    if (wasVisible) mouse_.showMouseCursor();
    machine_.host().present();
    timing_.busyPasses(flashLoops_);
    mouse_.hideMouseCursor();
    primitives_.putBlock(top, left, bottom, right, saved);
    if (wasVisible) mouse_.showMouseCursor();
    primitives_.selectBank(bank);
}

}  // namespace terminal
