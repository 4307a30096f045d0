// DRAWENTITY: the whole design repainted in queue order.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "editor/editor.h"
#include "editor/renderer.h"
#include "platform/runtime.h"
#include "platform/strings.h"
#include "platform/terminal.h"

namespace editor {

namespace {

// Longer runs than this reach past any screen; they are cut before drawing.
constexpr long kLongestRun = 256;

// The placeholder of an input field: its type letter nSize times, a date
// mask, one L, or nothing.
std::string fieldPlaceholder(std::string_view type, long size) {
    if (type == "C" || type == "M" || type == "N")
        return std::string(size_t(std::clamp(size, 0L, kLongestRun)), type[0]);
    if (type == "D") return "DD/DD/DD";
    if (type == "L") return "L";
    return {};
}

// What an entity paints, on a screen or on a canvas: text with say, boxes
// with dispbox, in `colour`.
template <class Target>
void paint(Target& s, const designio::Entity& e, const std::optional<std::string>& colour) {
    const int top = e.nY1 + kDesignTop, left = e.nX1, bottom = e.nY2 + kDesignTop, right = e.nX2;
    switch (e.nKind) {
    case designio::EntityKind::Scroll:
    case designio::EntityKind::DoubleBox:
    case designio::EntityKind::SingleBox:
        s.dispbox(top, left, bottom, right, designio::frameOf(e.nKind), colour);
        break;
    case designio::EntityKind::HorizontalLine: {
        const long count = long(right) - left + 1;
        if (count >= 1)
            s.say(top, left, std::string(size_t(std::min(count, kLongestRun)), designio::kHorizontalChar[0]), colour);
        break;
    }
    case designio::EntityKind::VerticalLine:
        // Rows past the screen show nothing; only the visible ones are written.
        for (int row = std::max(top, 0); row <= std::min(bottom, s.maxrow()); ++row)
            s.say(row, left, designio::kVerticalChar, colour);
        break;
    case designio::EntityKind::Say: s.say(top, left, e.cParsed(), colour); break;
    case designio::EntityKind::SayGet:
        s.say(top, left, e.cParsed(), colour);
        s.say(top, left + int(e.cParsed().size()) + 1, fieldPlaceholder(e.cType(), e.nSize), colour);
        break;
    default: break;
    }
}

// The screen as painting entities in queue order leaves it: each cell's
// character and the colour it was last written in. Every entity writes
// whole cells over what lies under them, so writing each cell's last state
// once shows the same screen as painting them all, in a fraction of the
// time. Writes are clipped and boxes clamped as the screen does; a box is
// filled and framed in the order the graphics terminal draws it.
class Canvas {
public:
    explicit Canvas(const platform::Screen& s)
        : rows_(s.maxrow() + 1), cols_(s.maxcol() + 1), cells_(size_t(rows_ * cols_)) {}

    int maxrow() const { return rows_ - 1; }

    void say(int row, int col, std::string_view text, const std::optional<std::string>& colour) {
        if (row < 0 || row >= rows_) return;
        const long from = std::max<long>(col, 0), to = std::min<long>(long(col) + long(text.size()), cols_);
        const uint16_t c = colourIndex(colour);
        for (long i = from; i < to; ++i) cells_[size_t(row * cols_ + i)] = {text[size_t(i - col)], c, true};
    }

    void dispbox(int top, int left, int bottom, int right, std::string_view frame,
                 const std::optional<std::string>& colour) {
        if (!platform::clampBox(top, left, bottom, right, rows_ - 1, cols_ - 1)) return;
        std::string f(frame.substr(0, 9));
        f.resize(9, ' ');
        for (int r = top; r <= bottom; ++r) say(r, left, std::string(size_t(right - left + 1), ' '), colour);
        say(top, left + 1, std::string(size_t(right - left), f[1]), colour);
        say(top, left, f.substr(0, 1), colour);
        say(top, right, f.substr(2, 1), colour);
        for (int r = top + 1; r < bottom; ++r) {
            say(r, left, f.substr(3, 1), colour);
            say(r, right, f.substr(7, 1), colour);
        }
        say(bottom, left + 1, std::string(size_t(right - left), f[5]), colour);
        say(bottom, right, f.substr(4, 1), colour);
        say(bottom, left, f.substr(6, 1), colour);
    }

    // Writes every cell that was painted, a run of one colour at a time.
    void show(platform::Screen& s) const {
        std::string run;
        for (int row = 0; row < rows_; ++row) {
            for (int col = 0; col < cols_;) {
                const Cell& first = cells_[size_t(row * cols_ + col)];
                if (!first.painted) {
                    ++col;
                    continue;
                }
                run.clear();
                int end = col;
                for (; end < cols_; ++end) {
                    const Cell& cell = cells_[size_t(row * cols_ + end)];
                    if (!cell.painted || cell.colour != first.colour) break;
                    run += cell.ch;
                }
                s.say(row, col, run, colours_[first.colour]);
                col = end;
            }
        }
    }

private:
    struct Cell {
        char ch = ' ';
        uint16_t colour = 0;
        bool painted = false;
    };

    uint16_t colourIndex(const std::optional<std::string>& colour) {
        if (!colours_.empty() && colours_.back() == colour) return uint16_t(colours_.size() - 1);
        for (size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == colour) return uint16_t(i);
        colours_.push_back(colour);
        return uint16_t(colours_.size() - 1);
    }

    int rows_, cols_;
    std::vector<Cell> cells_;
    std::vector<std::optional<std::string>> colours_;
};

}  // namespace

void paintEntity(platform::Screen& s, const designio::Entity& e, const std::optional<std::string>& colour) {
    paint(s, e, colour);
}

void Editor::DRAWENTITY() {
    platform::Screen& s = screen();
    const std::string oldColour = s.setcolor();
    const int oldCursor = s.setcursor(0);
    PUSHMSG("Redrawing...");
    s.setcolor("W/N");
    s.scroll(kDesignTop, 0, kDesignBottom, kLastCol, 0);

    Canvas canvas(s);
    std::optional<std::string> defaultColour;
    for (const designio::Entity& e : state.aQueue) {
        std::optional<std::string> colour = defaultColour;
        if (!platform::blank(e.cColor())) colour = std::string(e.cColor());
        if (e.nKind == designio::EntityKind::DefaultColor)
            defaultColour = colour;
        else
            paint(canvas, e, colour);
    }
    canvas.show(s);
    const std::optional<std::string> highlight{std::string(kHighlight)};
    for (size_t pos : tools_.selection.positions())
        if (pos <= state.aQueue.size()) paint(s, state.aQueue.at(pos), highlight);

    POPMSG();
    s.setcursor(oldCursor);
    s.setcolor(oldColour);
}

}  // namespace editor
