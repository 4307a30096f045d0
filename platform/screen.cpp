#include "platform/screen.h"

#include <algorithm>

namespace platform {
namespace {

// The terminal keeps cursor coordinates in a byte.
int cursorCoordinate(long v) { return int(std::clamp<long>(v, 0, 255)); }

std::optional<CellColours> firstPair(std::optional<std::string_view> colour) {
    if (!colour) return std::nullopt;
    return parseColourPair(colour->substr(0, colour->find(',')));
}

}  // namespace

std::string Screen::setcolor(std::optional<std::string_view> spec) {
    std::string previous = setting_.toString();
    if (spec) setting_.apply(*spec);
    return previous;
}

int Screen::setcursor(std::optional<int> shape) {
    int previous = cursorShape_;
    if (shape && *shape >= 0) cursorShape_ = *shape;
    return previous;
}

bool Screen::setblink(std::optional<bool> on) {
    bool previous = blink_;
    if (on) blink_ = *on;
    return previous;
}

CellColours Screen::outputColours() const {
    CellColours colours = override_ ? *override_ : setting_.pair(kColourStandard);
    colours.blink = false;
    if (blink_ && (colours.bg & 8)) {
        colours.bg &= 7;
        colours.blink = true;
    }
    return colours;
}

template <class Draw>
void Screen::withColours(std::optional<CellColours> colours, Draw draw) {
    struct Restore {
        std::optional<CellColours>& slot;
        std::optional<CellColours> saved;
        ~Restore() { slot = saved; }
    } restore{override_, override_};
    if (colours) override_ = colours;
    draw();
}

int Screen::row() const {
    int r = 0, c = 0;
    terminal_->getCursorPos(r, c);
    return r;
}

int Screen::col() const {
    int r = 0, c = 0;
    terminal_->getCursorPos(r, c);
    return c;
}

void Screen::devpos(int row, int col) { terminal_->setCursorPos(cursorCoordinate(row), cursorCoordinate(col)); }

void Screen::writeClipped(int row, int col, std::string_view text) {
    Terminal& t = *terminal_;
    const long end = long(col) + long(text.size());
    if (row >= 0 && row <= t.maxRow()) {
        const long from = std::max<long>(col, 0);
        const long to = std::min<long>(end, long(t.maxCol()) + 1);
        if (from < to) t.writeAt(row, int(from), text.substr(size_t(from - col), size_t(to - from)));
    }
    t.setCursorPos(cursorCoordinate(row), cursorCoordinate(end));
}

void Screen::devout(std::string_view text, std::optional<std::string_view> colour) {
    withColours(firstPair(colour), [&] { writeClipped(row(), col(), text); });
}

void Screen::say(int row, int col, std::string_view text, std::optional<std::string_view> colour) {
    withColours(firstPair(colour), [&] { writeClipped(row, col, text); });
}

void Screen::write(int row, int col, std::string_view text, CellColours colours) {
    withColours(colours, [&] { writeClipped(row, col, text); });
}

void Screen::dispbox(int top, int left, int bottom, int right, std::optional<std::string_view> frame,
                     std::optional<std::string_view> colour) {
    if (!clampBox(top, left, bottom, right, maxrow(), maxcol())) return;
    withColours(firstPair(colour),
                [&] { terminal_->drawBox(top, left, bottom, right, frame ? *frame : kSingleFrame); });
    devpos(top + 1, left + 1);
}

void Screen::dispbox(int top, int left, int bottom, int right, int frame, std::optional<std::string_view> colour) {
    dispbox(top, left, bottom, right, frame == 2 ? kDoubleFrame : kSingleFrame, colour);
}

void Screen::scroll(std::optional<int> top, std::optional<int> left, std::optional<int> bottom,
                    std::optional<int> right, int lines) {
    int t = std::clamp(top.value_or(0), 0, maxrow());
    int l = std::clamp(left.value_or(0), 0, maxcol());
    int b = std::clamp(bottom.value_or(maxrow()), 0, maxrow());
    int r = std::clamp(right.value_or(maxcol()), 0, maxcol());
    if (top.value_or(0) > maxrow() || left.value_or(0) > maxcol() || bottom.value_or(0) < 0 || right.value_or(0) < 0 ||
        t > b || l > r)
        return;
    if (lines >= b - t + 1 || lines <= -(b - t + 1)) lines = 0;
    terminal_->scrollRegion(t, l, b, r, lines);
}

void Screen::cls() {
    scroll();
    devpos(0, 0);
}

}  // namespace platform
