/*
 * Implements Find: a case-insensitive match of a search text against an entity's text, name or
 * picture, the choice of the next match in screen order, and the Alt+F dialog that moves the
 * pencil. findEntity reads the text in a modal field, then passes the pencil's design cell to
 * findNext, which tests each entity with entityHolds. The last text and found position stay in
 * ed.lastFind(), so pressing Alt+F again on the same cell steps past the entity found before
 * instead of finding it again.
 */
#include "editor/find.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "designio/check.h"
#include "designio/footprint.h"
#include "editor/editor.h"
#include "editor/saved_area.h"
#include "library/widgets.h"
#include "platform/form.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {
namespace {

constexpr int kTop = 10, kLeft = 15, kBottom = 14, kRight = 64;
constexpr std::string_view kColour = "W+/B";
constexpr std::string_view kFieldColour = "GR+/B";
constexpr long kTextWidth = 40;

// upperText must already be uppercase; only the field is uppercased here.
bool holdsIgnoringCase(std::string_view field, const std::string& upperText) {
    return platform::upper(field).find(upperText) != std::string::npos;
}

}  // namespace

bool entityHolds(const designio::Entity& e, std::string_view text) {
    const std::string wanted = platform::upper(text);
    // An empty string would be found in every field, so an empty text matches nothing.
    if (wanted.empty()) return false;
    return holdsIgnoringCase(e.cText(), wanted) || holdsIgnoringCase(e.cVar(), wanted) ||
           holdsIgnoringCase(e.cPicture(), wanted);
}

std::optional<size_t> findNext(const designio::EntityQueue& queue, std::string_view text, int row, int col,
                               size_t after) {
    const std::string wanted = platform::alltrim(text);
    if (wanted.empty()) return std::nullopt;
    using Key = std::tuple<long, long, size_t>;
    // Tuples compare row, then column, then queue position. With from (5,10,3), an entity at
    // (5,10,4) or (6,0,1) comes after it, but one at (5,10,2) does not. With after 0, every entity
    // on the cell comes after it, because positions start at 1.
    const Key from{row, col, after};
    std::optional<Key> next, first;
    for (size_t pos = 1; pos <= queue.size(); ++pos) {
        const designio::Entity& e = queue.at(pos);
        if (!designio::usesStart(e.nKind) && !designio::usesCorners(e.nKind)) continue;
        if (!entityHolds(e, wanted)) continue;
        const Key key{e.nY1, e.nX1, pos};
        // first keeps the smallest key overall, for the wrap round; next keeps the smallest key
        // after from.
        if (!first || key < *first) first = key;
        if (key > from && (!next || key < *next)) next = key;
    }
    if (next) return std::get<2>(*next);
    if (first) return std::get<2>(*first);
    return std::nullopt;
}

void findEntity(Editor& ed, Pencil& pencil) {
    std::string text = platform::padr(ed.lastFind().text, kTextWidth);
    {
        SavedArea saved(ed, kTop, kLeft, kBottom, kRight);
        WaitingFor waiting(ed, "Find");
        ed.PUSHMSG("Enter: find the next entity holding the text  Esc: leave");
        ed.screen().setcolor(kFieldColour);
        ed.screen().setcursor(1);
        library::GTWINBOX(ed.lib(), kTop, kLeft, kBottom, kRight, kColour, "Find");
        ed.screen().say(kTop + 2, kLeft + 2, "Text:");
        platform::GetList list;
        platform::addGet(ed.rt(), list, kTop + 2, kLeft + 8, text, "cFind", "@S40");
        platform::readmodal(ed.rt(), list);
        list.clear();
        ed.POPMSG();
    }
    // This is checked after the block, so the saved screen has already been put back when Esc
    // leaves.
    if (ed.rt().keyboard().lastkey() == platform::kEsc) return;
    const std::string wanted = platform::alltrim(text);
    if (wanted.empty()) return;
    ed.lastFind().text = wanted;

    const designio::EntityQueue& queue = ed.state.aQueue;
    const int row = pencil.row - kDesignTop, col = pencil.col;
    const size_t last = ed.lastFind().position;
    // The last found entity is skipped only while the pencil still sits on its start. After the
    // pencil has moved, after is 0, so an entity starting on the pencil's cell can be found
    // itself.
    const bool onLast = last >= 1 && last <= queue.size() && queue.at(last).nY1 == row && queue.at(last).nX1 == col;
    const std::optional<size_t> found = findNext(queue, wanted, row, col, onLast ? last : 0);
    if (!found) {
        ed.note("Not found: " + wanted);
        return;
    }
    ed.lastFind().position = *found;
    const designio::Entity& e = queue.at(*found);
    // Clamping keeps the pencil inside the design even when the entity's coordinates lie outside
    // it.
    pencil.row = kDesignTop + int(std::clamp<long>(e.nY1, 0, designio::kLastRow));
    pencil.col = int(std::clamp<long>(e.nX1, 0, designio::kLastColumn));
    ed.note("Found: " + designio::entityLabel(queue, *found));
}

}  // namespace editor
