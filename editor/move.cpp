#include "editor/move.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "editor/change.h"
#include "editor/editor.h"
#include "editor/renderer.h"
#include "editor/tools.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace editor {

namespace {

constexpr std::string_view kHighlight = "N/W";
constexpr std::string_view kBandColour = "GR+/N";
constexpr std::string_view kMoveHelp = "Moving: arrows move, Enter drops, Esc puts back";
constexpr std::string_view kBlockHelp = "Block: arrows move, Enter drops, F4 copies, Del deletes, Esc cancels";
constexpr std::string_view kNothingUnder = "No entity under the pencil";

std::string at(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

// One wait of a modal loop over the design: position, pencil, key.
int waitKey(Editor& ed, const Pencil& pencil) {
    ed.showPosition(pencil);
    ed.screen().devpos(pencil.row, pencil.col);
    ed.MYPENCIL(pencil.row, pencil.col, true);
    const int key = ed.OWNINKEY(0);
    ed.MYPENCIL(pencil.row, pencil.col, false);
    return key;
}

// Moves the grab with the pencil keys until Enter drops it, Esc puts it
// back, or (a block) Del deletes it; F4 copies a block.
void carry(Editor& ed, Pencil& pencil, Grab& grab, bool block) {
    const Pencil anchor = pencil;
    ed.PUSHMSG(block ? kBlockHelp : kMoveHelp);
    grab.show();
    bool done = false;
    while (!done) {
        const int key = waitKey(ed, pencil);
        switch (key) {
            case platform::kEnter: {
                const std::string what = block ? std::string(grab.copied() ? "block copy of " : "block move of ") + entities(grab.count())
                                               : std::string(grab.copied() ? "copy of " : "move of ") + describe(grab.first());
                grab.drop(what);
                done = true;
                break;
            }
            case platform::kEsc:
                grab.cancel();
                done = true;
                break;
            case platform::kF4:
                if (!block) break;
                grab.copy();
                grab.show();
                break;
            case platform::kDel:
                if (!block) break;
                if (ed.INQUIRE("Delete the entities of the block? (Y/N)", "Delete Block")) {
                    const std::string what = "block deletion of " + entities(grab.count());
                    grab.remove();
                    grab.drop(what);
                    done = true;
                }
                break;
            default: {
                const Pencil next = movePencil(pencil, key);
                if (next == pencil) break;
                const Offset got = grab.moveTo({next.row - anchor.row, next.col - anchor.col});
                pencil = {anchor.row + got.rows, anchor.col + got.cols};
                grab.show();
                break;
            }
        }
    }
    ed.POPMSG();
    ed.DRAWENTITY();
}

}  // namespace

void drawBand(Editor& ed, const Pencil& from, const Pencil& to) {
    const int top = std::min(from.row, to.row), bottom = std::max(from.row, to.row);
    const int left = std::min(from.col, to.col), right = std::max(from.col, to.col);
    platform::Screen& s = ed.screen();
    if (top == bottom || left == right) {
        const char line = top == bottom ? '\xC4' : '\xB3';
        for (int r = top; r <= bottom; ++r) s.say(r, left, std::string(size_t(right - left + 1), line), kBandColour);
        return;
    }
    s.say(top, left, "\xDA" + std::string(size_t(right - left - 1), '\xC4') + "\xBF", kBandColour);
    s.say(bottom, left, "\xC0" + std::string(size_t(right - left - 1), '\xC4') + "\xD9", kBandColour);
    for (int r = top + 1; r < bottom; ++r) {
        s.say(r, left, "\xB3", kBandColour);
        s.say(r, right, "\xB3", kBandColour);
    }
}

std::string entities(size_t n) { return std::to_string(n) + (n == 1 ? " entity" : " entities"); }

Grab::Grab(Editor& ed, std::vector<size_t> positions) : ed_(ed), before_(ed.state.aQueue), positions_(std::move(positions)) {
    originals_.reserve(positions_.size());
    for (size_t pos : positions_) originals_.push_back(ed_.state.aQueue.at(pos));
}

Offset Grab::moveTo(Offset wanted) {
    offset_ = clampOffset(originals_, wanted);
    for (size_t i = 0; i < positions_.size(); ++i) ed_.state.aQueue.replace(positions_[i], shifted(originals_[i], offset_));
    return offset_;
}

void Grab::copy() {
    designio::EntityQueue& queue = ed_.state.aQueue;
    for (size_t i = 0; i < positions_.size(); ++i) queue.replace(positions_[i], originals_[i]);
    for (size_t i = 0; i < positions_.size(); ++i) {
        queue.append(shifted(originals_[i], offset_));
        positions_[i] = queue.size();
    }
    copied_ = true;
}

void Grab::remove() {
    std::vector<size_t> order = positions_;
    std::sort(order.rbegin(), order.rend());
    for (size_t pos : order) ed_.state.aQueue.remove(pos);
    positions_.clear();
}

void Grab::cancel() {
    ed_.state.aQueue = before_;
    positions_.clear();
}

void Grab::drop(const std::string& what) {
    recordChange(ed_, before_, what);
}

void Grab::show() {
    ed_.DRAWENTITY();
    const std::optional<std::string> colour{std::string(kHighlight)};
    for (size_t pos : positions_) paintEntity(ed_.screen(), ed_.state.aQueue.at(pos), colour);
}

void takeEntity(Editor& ed, Pencil& pencil, bool copy) {
    const std::optional<size_t> hit = topmostAt(ed.state.aQueue, pencil.row - kDesignTop, pencil.col);
    if (!hit) {
        ed.tools.note = kNothingUnder;
        return;
    }
    Grab grab(ed, {*hit});
    if (copy) grab.copy();
    carry(ed, pencil, grab, false);
}

void markBlock(Editor& ed, Pencil& pencil) {
    const Pencil anchor = pencil;
    for (;;) {
        ed.DRAWENTITY();
        drawBand(ed, anchor, pencil);
        const std::string message = "Block from " + at(anchor.row - kDesignTop, anchor.col) + " to " +
                                    at(pencil.row - kDesignTop, pencil.col) + ": F5 takes it, Esc cancels";
        ed.PUSHMSG(message);
        const int key = waitKey(ed, pencil);
        ed.POPMSG();
        if (key == platform::kEsc) {
            ed.DRAWENTITY();
            return;
        }
        if (key == platform::kF5) break;
        pencil = movePencil(pencil, key);
    }
    const Extent block = spanning(anchor.row - kDesignTop, anchor.col, pencil.row - kDesignTop, pencil.col);
    std::vector<size_t> inside = entitiesInside(ed.state.aQueue, block);
    if (inside.empty()) {
        ed.DRAWENTITY();
        ed.tools.note = "No entity inside the block";
        return;
    }
    Grab grab(ed, std::move(inside));
    carry(ed, pencil, grab, true);
}

void deleteEntity(Editor& ed, const Pencil& pencil) {
    const std::optional<size_t> hit = topmostAt(ed.state.aQueue, pencil.row - kDesignTop, pencil.col);
    if (!hit) {
        ed.tools.note = kNothingUnder;
        return;
    }
    if (!ed.INQUIRE("Delete this entity? (Y/N)", "Delete Entity")) return;
    Grab grab(ed, {*hit});
    const std::string what = "deletion of " + describe(grab.first());
    grab.remove();
    grab.drop(what);
    ed.DRAWENTITY();
}

}  // namespace editor
