#include "platform/char_terminal.h"

#include <algorithm>

namespace platform {

CharTerminal::CharTerminal(const TerminalContext& context, int rows, int cols)
    : context_(context), rows_(std::max(rows, 1)), cols_(std::max(cols, 1)), cells_(size_t(rows_) * size_t(cols_)) {}

void CharTerminal::setCursorPos(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
}

void CharTerminal::getCursorPos(int& row, int& col) const {
    row = cursorRow_;
    col = cursorCol_;
}

void CharTerminal::writeAt(int row, int col, std::string_view text) {
    const CellColours colours = context_.standardColours();
    for (size_t i = 0; i < text.size(); ++i) {
        int c = col + int(i);
        if (inside(row, c)) at(row, c) = Cell{uint8_t(text[i]), colours};
    }
    cursorRow_ = row;
    cursorCol_ = col + int(text.size());
}

void CharTerminal::writeAtCursor(std::string_view text) { writeAt(cursorRow_, cursorCol_, text); }

void CharTerminal::writeConsole(std::string_view text) {
    if (text == "\r\n") {
        ++cursorRow_;
        cursorCol_ = 0;
        return;
    }
    writeAtCursor(text);
}

void CharTerminal::repeatChar(int row, int col, uint8_t ch, int count) {
    const CellColours colours = context_.standardColours();
    if (row >= 0 && row < rows_) {
        const long last = std::min<long>(long(col) + count - 1, maxCol());
        for (long c = std::max(col, 0); c <= last; ++c) at(row, int(c)) = Cell{ch, colours};
    }
    cursorRow_ = row;
    cursorCol_ = col + std::max(count, 0);
}

void CharTerminal::paintBox(int top, int left, int bottom, int right, std::string_view frame) {
    fillBoxInside(top, left, bottom, right, kBoxFill, frame);
    drawFrameEdges(top, left, bottom, right, frame);
}

bool CharTerminal::clip(int& top, int& left, int& bottom, int& right) const {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, maxRow());
    right = std::min(right, maxCol());
    return top <= bottom && left <= right;
}

void CharTerminal::scrollRegion(int top, int left, int bottom, int right, int lines) {
    if (!clip(top, left, bottom, right)) return;
    const int height = bottom - top + 1;
    if (lines >= height || lines <= -height) lines = 0;
    const Cell blank{' ', context_.standardColours()};
    auto row = [&](int r) { return cells_.begin() + (ptrdiff_t(r) * cols_); };
    if (lines > 0) {
        for (int r = top; r <= bottom - lines; ++r)
            std::copy(row(r + lines) + left, row(r + lines) + right + 1, row(r) + left);
        for (int r = bottom - lines + 1; r <= bottom; ++r) std::fill(row(r) + left, row(r) + right + 1, blank);
    } else if (lines < 0) {
        for (int r = bottom; r >= top - lines; --r)
            std::copy(row(r + lines) + left, row(r + lines) + right + 1, row(r) + left);
        for (int r = top; r < top - lines; ++r) std::fill(row(r) + left, row(r) + right + 1, blank);
    } else {
        for (int r = top; r <= bottom; ++r) std::fill(row(r) + left, row(r) + right + 1, blank);
    }
}

int CharTerminal::regionSaveSize(int top, int left, int bottom, int right) const {
    if (!clip(top, left, bottom, right)) return 0;
    return (bottom - top + 1) * (right - left + 1) * 3;
}

std::string CharTerminal::saveRegion(int top, int left, int bottom, int right) {
    std::string out;
    if (!clip(top, left, bottom, right)) return out;
    out.reserve(size_t(regionSaveSize(top, left, bottom, right)));
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const Cell& cell = at(r, c);
            out += char(cell.ch);
            out += char((cell.colours.fg & 15) | (cell.colours.bg & 15) << 4);
            out += char(cell.colours.blink ? 1 : 0);
        }
    }
    return out;
}

void CharTerminal::restoreRegion(int top, int left, int bottom, int right, std::string_view saved) {
    if (!clip(top, left, bottom, right)) return;
    if (saved.size() != size_t(regionSaveSize(top, left, bottom, right))) return;  // not ours
    size_t i = 0;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c, i += 3) {
            uint8_t attribute = uint8_t(saved[i + 1]);
            at(r, c) = Cell{uint8_t(saved[i]),
                            CellColours{uint8_t(attribute & 15), uint8_t(attribute >> 4), saved[i + 2] != 0}};
        }
    }
}

const CharTerminal::Cell& CharTerminal::cell(int row, int col) const {
    static const Cell blank;
    return inside(row, col) ? cells_[size_t(row) * size_t(cols_) + size_t(col)] : blank;
}

std::string CharTerminal::text(int row, int col, std::optional<int> length) const {
    int n = length ? *length : cols_ - col;
    std::string out;
    for (int i = 0; i < n; ++i) out += char(cell(row, col + i).ch);
    return out;
}

}  // namespace platform
