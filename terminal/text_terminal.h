// The text-mode terminal: the run time's character screen in BIOS mode 03h,
// as a compiled text-mode program has it. 80 x 25 cells written straight into
// the text buffer at B8000h (a character byte and an attribute byte each),
// the hardware cursor placed and shaped through the video BIOS. Output past
// the screen's edges is cut.
//
//   TextTerminal text(machine, rt, installInto(rt.screen()).install);
//   text.open();   // mode 03h, installed into the run time's screen layer
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "platform/terminal.h"
#include "terminal/realmode.h"

namespace terminal {

class TextTerminal final : public platform::Terminal {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;
    static constexpr uint32_t kTextBuffer = 0xB8000;

    // `install` puts the terminal into the run time's screen layer (and
    // takes it out again with null).
    TextTerminal(pc::Machine& machine, platform::TerminalContext& context,
                 std::function<void(platform::Terminal*)> install = {});
    ~TextTerminal() override;
    TextTerminal(const TextTerminal&) = delete;
    TextTerminal& operator=(const TextTerminal&) = delete;

    // Sets mode 03h (a blank screen in light grey on black, the cursor at the
    // top left) and installs the terminal.
    void open();
    // Takes the terminal out of the screen layer; the screen stays as it is.
    void close();

    int maxRow() const override { return kRows - 1; }
    int maxCol() const override { return kColumns - 1; }

    void setCursorPos(int row, int col) override;
    void getCursorPos(int& row, int& col) const override;

    void writeAt(int row, int col, std::string_view text) override;
    void writeAtCursor(std::string_view text) override;
    void writeConsole(std::string_view text) override;
    void repeatChar(int row, int col, uint8_t ch, int count) override;
    void scrollRegion(int top, int left, int bottom, int right, int lines) override;

    // A saved region holds the cells as the text buffer does: character and
    // attribute byte, row by row.
    int regionSaveSize(int top, int left, int bottom, int right) const override;
    std::string saveRegion(int top, int left, int bottom, int right) override;
    void restoreRegion(int top, int left, int bottom, int right, std::string_view saved) override;

    // Brings the hardware cursor's shape and place in line with the run
    // time's cursor setting (also done on every move and on the idle event).
    void syncCursor();

protected:
    // How a box's inside is filled: as compiled code fills one in text mode.
    static constexpr platform::BoxFill kBoxFill = platform::BoxFill::NinthByte;
    void paintBox(int top, int left, int bottom, int right, std::string_view frame) override;

private:
    static bool inside(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kColumns; }
    static uint32_t address(int row, int col) { return kTextBuffer + uint32_t(row * kColumns + col) * 2; }
    // The attribute byte of the run time's current colours.
    uint8_t attribute();
    // The rectangle cut to the screen; false when nothing of it is left.
    static bool clip(int& top, int& left, int& bottom, int& right);
    void fillCells(int row, int left, int right, uint8_t ch, uint8_t attribute);
    void moveCursor(int row, int col);

    pc::Machine& machine_;
    platform::TerminalContext& context_;
    std::function<void(platform::Terminal*)> install_;
    RealMode rm_;

    int cursorRow_ = 0, cursorCol_ = 0;
    int shownShape_ = -1;                // cursor shape the hardware has
    int shownRow_ = -1, shownCol_ = -1;  // cursor place the hardware has
    bool hardwareBlink_ = true;          // attribute bit 7 blinks
    int idleHandle_ = 0;
    bool installed_ = false;
};

}  // namespace terminal
