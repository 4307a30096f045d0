#include "terminal/text_terminal.h"

#include <algorithm>
#include <vector>

#include "platform/events.h"

namespace terminal {

namespace {

constexpr uint8_t kTextMode = 0x03;
constexpr int kOffScreenRow = TextTerminal::kRows;  // a cursor there is not shown

// Scan lines (first high, last low) of the cursor shapes of an 8 x 16 cell;
// bit 5 of the first switches the cursor off.
uint16_t cursorLines(int shape) {
    switch (shape) {
    case 0: return 0x2000;
    case 2: return 0x080F;   // lower half
    case 3: return 0x000F;   // full cell
    case 4: return 0x0007;   // upper half
    default: return 0x0D0E;  // underline
    }
}

}  // namespace

TextTerminal::TextTerminal(pc::Machine& machine, platform::TerminalContext& context,
                           std::function<void(platform::Terminal*)> install)
    : machine_(machine), context_(context), install_(std::move(install)), rm_(machine) {}

TextTerminal::~TextTerminal() { close(); }

void TextTerminal::open() {
    pc::Registers r;
    r.ax = kTextMode;
    rm_.realModeInterrupt(0x10, r);
    hardwareBlink_ = true;
    shownShape_ = shownRow_ = shownCol_ = -1;
    cursorRow_ = cursorCol_ = 0;
    if (!idleHandle_) {
        idleHandle_ = context_.events().add([this](int event) {
            if (event == platform::kIdleEvent) syncCursor();
        });
    }
    installed_ = true;
    if (install_) install_(this);
    syncCursor();
}

void TextTerminal::close() {
    if (idleHandle_) context_.events().remove(idleHandle_);
    idleHandle_ = 0;
    if (installed_ && install_) install_(nullptr);
    installed_ = false;
}

// --- cursor ------------------------------------------------------------------

void TextTerminal::setCursorPos(int row, int col) { moveCursor(row, col); }

void TextTerminal::getCursorPos(int& row, int& col) const {
    row = cursorRow_;
    col = cursorCol_;
}

void TextTerminal::moveCursor(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
    syncCursor();
}

void TextTerminal::syncCursor() {
    const int shape = context_.cursorShape();
    if (shape != shownShape_) {
        pc::Registers r;
        r.ax = 0x0100;
        r.cx = cursorLines(shape);
        rm_.realModeInterrupt(0x10, r);
        shownShape_ = shape;
    }
    // A place outside the screen parks the hardware cursor below it.
    const bool visible = inside(cursorRow_, cursorCol_);
    const int row = visible ? cursorRow_ : kOffScreenRow, col = visible ? cursorCol_ : 0;
    if (row != shownRow_ || col != shownCol_) {
        pc::Registers r;
        r.ax = 0x0200;
        r.dx = uint16_t(row << 8 | col);
        rm_.realModeInterrupt(0x10, r);
        shownRow_ = row;
        shownCol_ = col;
    }
}

// --- cells -------------------------------------------------------------------

uint8_t TextTerminal::attribute() {
    const platform::CellColours c = context_.standardColours();
    // Bit 7 blinks, or brightens the background when blinking is off; the
    // attribute controller is switched to what the colour asks for.
    const bool needBlink = c.blink;
    if ((c.blink || c.bg >= 8) && needBlink != hardwareBlink_) {
        pc::Registers r;
        r.ax = 0x1003;
        r.bx = needBlink ? 1 : 0;
        rm_.realModeInterrupt(0x10, r);
        hardwareBlink_ = needBlink;
    }
    return uint8_t((c.fg & 0x0F) | (c.bg & 0x0F) << 4 | (c.blink ? 0x80 : 0));
}

void TextTerminal::writeAt(int row, int col, std::string_view text) {
    const uint8_t attr = attribute();
    if (row >= 0 && row < kRows) {
        const long from = std::max<long>(col, 0);
        const long to = std::min<long>(long(col) + long(text.size()), kColumns);
        if (from < to) {
            std::vector<uint8_t> cells;
            cells.reserve(size_t(to - from) * 2);
            for (long c = from; c < to; ++c) {
                cells.push_back(uint8_t(text[size_t(c - col)]));
                cells.push_back(attr);
            }
            machine_.writeBlock(address(row, int(from)), cells.data(), cells.size());
        }
    }
    moveCursor(row, int(std::clamp<long>(long(col) + long(text.size()), -1, 0xFFFF)));
}

void TextTerminal::writeAtCursor(std::string_view text) { writeAt(cursorRow_, cursorCol_, text); }

void TextTerminal::writeConsole(std::string_view text) {
    if (text == "\r\n") {
        moveCursor(cursorRow_ + 1, 0);
        return;
    }
    writeAtCursor(text);
}

void TextTerminal::fillCells(int row, int left, int right, uint8_t ch, uint8_t attr) {
    std::vector<uint8_t> cells;
    cells.reserve(size_t(right - left + 1) * 2);
    for (int c = left; c <= right; ++c) {
        cells.push_back(ch);
        cells.push_back(attr);
    }
    machine_.writeBlock(address(row, left), cells.data(), cells.size());
}

void TextTerminal::repeatChar(int row, int col, uint8_t ch, int count) {
    const uint8_t attr = attribute();
    if (row >= 0 && row < kRows && count > 0) {
        const long from = std::max(col, 0);
        const long to = std::min<long>(long(col) + count - 1, maxCol());
        if (from <= to) fillCells(row, int(from), int(to), ch, attr);
    }
    moveCursor(row, int(std::clamp<long>(long(col) + std::max(count, 0), -1, 0xFFFF)));
}

void TextTerminal::paintBox(int top, int left, int bottom, int right, std::string_view frame) {
    fillBoxInside(top, left, bottom, right, kBoxFill, frame);
    drawFrameEdges(top, left, bottom, right, frame);
}

bool TextTerminal::clip(int& top, int& left, int& bottom, int& right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1);
    right = std::min(right, kColumns - 1);
    return top <= bottom && left <= right;
}

void TextTerminal::scrollRegion(int top, int left, int bottom, int right, int lines) {
    if (!clip(top, left, bottom, right)) return;
    const int height = bottom - top + 1;
    if (lines >= height || lines <= -height) lines = 0;
    const uint8_t attr = attribute();
    const size_t bytes = size_t(right - left + 1) * 2;
    std::vector<uint8_t> row(bytes);
    auto copy = [&](int from, int to) {
        machine_.readBlock(address(from, left), row.data(), bytes);
        machine_.writeBlock(address(to, left), row.data(), bytes);
    };
    if (lines > 0) {
        for (int r = top; r <= bottom - lines; ++r) copy(r + lines, r);
        for (int r = bottom - lines + 1; r <= bottom; ++r) fillCells(r, left, right, ' ', attr);
    } else if (lines < 0) {
        for (int r = bottom; r >= top - lines; --r) copy(r + lines, r);
        for (int r = top; r < top - lines; ++r) fillCells(r, left, right, ' ', attr);
    } else {
        for (int r = top; r <= bottom; ++r) fillCells(r, left, right, ' ', attr);
    }
}

// --- regions -------------------------------------------------------------------

int TextTerminal::regionSaveSize(int top, int left, int bottom, int right) const {
    if (!clip(top, left, bottom, right)) return 0;
    return (bottom - top + 1) * (right - left + 1) * 2;
}

std::string TextTerminal::saveRegion(int top, int left, int bottom, int right) {
    std::string out;
    if (!clip(top, left, bottom, right)) return out;
    const size_t bytes = size_t(right - left + 1) * 2;
    out.resize(bytes * size_t(bottom - top + 1));
    for (int r = top; r <= bottom; ++r)
        machine_.readBlock(address(r, left), out.data() + size_t(r - top) * bytes, bytes);
    return out;
}

void TextTerminal::restoreRegion(int top, int left, int bottom, int right, std::string_view saved) {
    if (!clip(top, left, bottom, right)) return;
    if (saved.size() != size_t(regionSaveSize(top, left, bottom, right))) return;  // not ours
    const size_t bytes = size_t(right - left + 1) * 2;
    for (int r = top; r <= bottom; ++r)
        machine_.writeBlock(address(r, left), saved.data() + size_t(r - top) * bytes, bytes);
}

}  // namespace terminal
