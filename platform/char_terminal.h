// A terminal that keeps the screen as a grid of character cells, for tests
// and runs that need no pixels. Output past the grid is cut off.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace platform {

class CharTerminal final : public Terminal {
public:
    struct Cell {
        uint8_t ch = ' ';
        CellColours colours;
    };

    explicit CharTerminal(const TerminalContext& context, int rows = 30, int cols = 80);

    int maxRow() const override { return rows_ - 1; }
    int maxCol() const override { return cols_ - 1; }

    void setCursorPos(int row, int col) override;
    void getCursorPos(int& row, int& col) const override;

    void writeAt(int row, int col, std::string_view text) override;
    void writeAtCursor(std::string_view text) override;
    void writeConsole(std::string_view text) override;
    void repeatChar(int row, int col, uint8_t ch, int count) override;
    void scrollRegion(int top, int left, int bottom, int right, int lines) override;

    // A saved region holds three bytes a cell: character, fg + 16 * bg, blink.
    int regionSaveSize(int top, int left, int bottom, int right) const override;
    std::string saveRegion(int top, int left, int bottom, int right) override;
    void restoreRegion(int top, int left, int bottom, int right, std::string_view saved) override;

    // Reading the grid back. Cells outside the grid read as a blank.
    const Cell& cell(int row, int col) const;
    // `length` characters of a row from `col` (to the end of the row by default).
    std::string text(int row, int col = 0, std::optional<int> length = std::nullopt) const;

protected:
    // How a box's inside is filled: a character grid clears a box as the graphics terminal does.
    static constexpr platform::BoxFill kBoxFill = platform::BoxFill::Clear;
    void paintBox(int top, int left, int bottom, int right, std::string_view frame) override;

private:
    bool inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    Cell& at(int row, int col) { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }
    // The rectangle cut to the grid; false when nothing of it is left.
    bool clip(int& top, int& left, int& bottom, int& right) const;

    const TerminalContext& context_;
    int rows_, cols_;
    int cursorRow_ = 0, cursorCol_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace platform
