// DRAWENTITY: the whole design repainted in queue order.
#include <algorithm>
#include <optional>
#include <string>

#include "designio/entity.h"
#include "editor/editor.h"
#include "editor/renderer.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {

namespace {

// Longer runs than this reach past any screen; they are cut before drawing.
constexpr long kLongestRun = 256;

// The placeholder of an input field: its type letter nSize times, a date
// mask, one L, or nothing.
std::string fieldPlaceholder(std::string_view type, long size) {
    if (type == "C" || type == "M" || type == "N") return std::string(size_t(std::clamp(size, 0L, kLongestRun)), type[0]);
    if (type == "D") return "DD/DD/DD";
    if (type == "L") return "L";
    return {};
}

}  // namespace

void paintEntity(platform::Screen& s, const designio::Entity& e, const std::optional<std::string>& colour) {
    const int top = e.nY1 + kDesignTop, left = e.nX1, bottom = e.nY2 + kDesignTop, right = e.nX2;
    switch (e.nKind) {
        case designio::EntityKind::Scroll:
        case designio::EntityKind::DoubleBox:
        case designio::EntityKind::SingleBox:
            s.dispbox(top, left, bottom, right, designio::frameOf(e.nKind), colour);
            break;
        case designio::EntityKind::HorizontalLine: {
            const long count = long(right) - left + 1;
            if (count >= 1) s.say(top, left, std::string(size_t(std::min(count, kLongestRun)), designio::kHorizontalChar[0]), colour);
            break;
        }
        case designio::EntityKind::VerticalLine:
            // Rows past the screen show nothing; only the visible ones are written.
            for (int row = std::max(top, 0); row <= std::min(bottom, s.maxrow()); ++row) s.say(row, left, designio::kVerticalChar, colour);
            break;
        case designio::EntityKind::Say:
            s.say(top, left, e.cParsed(), colour);
            break;
        case designio::EntityKind::SayGet:
            s.say(top, left, e.cParsed(), colour);
            s.say(top, left + int(e.cParsed().size()) + 1, fieldPlaceholder(e.cType(), e.nSize), colour);
            break;
        default:
            break;
    }
}

void Editor::DRAWENTITY() {
    platform::Screen& s = screen();
    const std::string oldColour = s.setcolor();
    const int oldCursor = s.setcursor(0);
    PUSHMSG("Redrawing...");
    s.setcolor("W/N");
    s.scroll(kDesignTop, 0, kDesignBottom, kLastCol, 0);

    std::optional<std::string> defaultColour;
    for (const designio::Entity& e : state.aQueue) {
        std::optional<std::string> colour = defaultColour;
        if (!platform::blank(e.cColor())) colour = std::string(e.cColor());
        if (e.nKind == designio::EntityKind::DefaultColor)
            defaultColour = colour;
        else
            paintEntity(s, e, colour);
    }

    POPMSG();
    s.setcursor(oldCursor);
    s.setcolor(oldColour);
}

}  // namespace editor
