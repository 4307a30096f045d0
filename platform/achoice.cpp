#include "platform/achoice.h"

#include <algorithm>
#include <cctype>

#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace platform {
namespace {

class PickList {
public:
    PickList(Runtime& rt, int top, int left, int bottom, int right, const std::vector<std::string>& items,
             const std::vector<bool>& selectable)
        : rt_(rt), top_(top), left_(left), height_(bottom - top + 1), width_(right - left + 1) {
        while (count_ < int(items.size()) && !items[size_t(count_)].empty()) ++count_;
        items_ = &items;
        selectable_.resize(size_t(count_), true);
        for (int i = 0; i < count_ && i < int(selectable.size()); ++i) selectable_[size_t(i)] = selectable[size_t(i)];
    }

    bool anySelectable() const { return std::find(selectable_.begin(), selectable_.end(), true) != selectable_.end(); }
    int current() const { return current_ + 1; }
    int row() const { return current_ - first_; }

    void start(std::optional<int> initial, std::optional<int> windowRow) {
        current_ = std::clamp(initial.value_or(1), 1, std::max(count_, 1)) - 1;
        if (count_ > 0 && !selectable_[size_t(current_)]) {
            int s = nextSelectable(current_, 1);
            current_ = s >= 0 ? s : std::max(nextSelectable(current_, -1), 0);
        }
        first_ = current_ - std::clamp(windowRow.value_or(0), 0, height_ - 1);
        first_ = std::clamp(first_, 0, std::max(count_ - height_, 0));
        first_ = std::min(first_, current_);
        show();
    }

    // The nearest selectable item from `from` in steps of `step`, `from` excluded; -1 when none.
    int nextSelectable(int from, int step) const {
        for (int i = from + step; i >= 0 && i < count_; i += step)
            if (selectable_[size_t(i)]) return i;
        return -1;
    }
    int firstSelectable(int from, int to) const {  // first selectable in [from, to], walking either way
        const int step = from <= to ? 1 : -1;
        for (int i = from;; i += step) {
            if (i >= 0 && i < count_ && selectable_[size_t(i)]) return i;
            if (i == to) return -1;
        }
    }

    // Moves for a navigation key; false when it ran into the top (`hitTop`)
    // or the bottom. Keys that are not navigation leave `handled` false;
    // Home and End are not when a user function handles them.
    bool navigate(int key, bool userHomeEnd, bool& handled, bool& hitTop) {
        handled = true;
        const int last = count_ - 1;
        const int maxFirst = std::max(count_ - height_, 0);
        const int r = row();
        if (userHomeEnd && (key == kHome || key == kEnd)) key = 0;
        switch (key) {
        case kUp: hitTop = true; return moveTo(nextSelectable(current_, -1), first_);
        case kDown: hitTop = false; return moveTo(nextSelectable(current_, 1), first_);
        case kPgUp: {
            // Up by the window's rows less one, the bar keeping its screen row.
            hitTop = true;
            const int target = std::max(current_ - (height_ - 1), 0);
            const int first = std::clamp(target - r, 0, maxFirst);
            int to = firstSelectable(target, current_ - 1);
            if (to < 0) to = firstSelectable(target, 0);
            return moveTo(to, first);
        }
        case kPgDn: {
            // Down by the window's rows less one, the bar keeping its screen row.
            hitTop = false;
            const int target = std::min(current_ + (height_ - 1), last);
            const int first = std::clamp(target - r, 0, maxFirst);
            int to = firstSelectable(target, current_ + 1);
            if (to < 0) to = firstSelectable(target, last);
            return moveTo(to, first);
        }
        case kHome:
        case kCtrlPgUp: hitTop = true; return moveTo(firstSelectable(0, last), 0);
        case kEnd:
        case kCtrlPgDn: hitTop = false; return moveTo(firstSelectable(last, 0), maxFirst);
        case kCtrlHome:
            hitTop = true;
            return moveTo(firstSelectable(first_, std::min(first_ + height_ - 1, last)), first_);
        case kCtrlEnd:
            hitTop = false;
            return moveTo(firstSelectable(std::min(first_ + height_ - 1, last), first_), first_);
        default: handled = false; return true;
        }
    }

    // To the next selectable item after the current one, wrapping, whose
    // text starts with the character of `key`.
    // The item shown on the screen cell, when it is one that can be chosen.
    std::optional<int> itemAt(int row, int col) const {
        if (row < top_ || row >= top_ + height_ || col < left_ || col >= left_ + width_) return std::nullopt;
        const int i = first_ + row - top_;
        if (i >= count_ || !selectable_[size_t(i)]) return std::nullopt;
        return i;
    }

    void gotoLetter(int key) {
        if (key < 32 || key > 255 || count_ == 0) return;
        const int wanted = std::toupper(key);
        for (int step = 1; step <= count_; ++step) {
            const int i = (current_ + step) % count_;
            const std::string& text = (*items_)[size_t(i)];
            if (selectable_[size_t(i)] && std::toupper(static_cast<unsigned char>(text[0])) == wanted) {
                moveTo(i);
                return;
            }
        }
    }

    void moveTo(int target) { moveTo(target, first_); }
    // The bar to `target` (none: -1) with the window from `first`, moved as
    // little as the bar needs to be seen; false when the bar stays.
    bool moveTo(int target, int first) {
        const bool moves = target >= 0 && target != current_;
        if (moves) current_ = target;
        if (current_ < first) first = current_;
        if (current_ >= first + height_) first = current_ - height_ + 1;
        if (moves || first != first_) {
            first_ = first;
            show();
        }
        return moves;
    }

    // The current item in the standard colour, as the list leaves it.
    void release() {
        if (count_ == 0) return;
        Screen& screen = rt_.screen();
        screen.write(top_ + row(), left_, padr((*items_)[size_t(current_)], width_), screen.colour(kColourStandard));
    }

    void show() {
        Screen& screen = rt_.screen();
        for (int r = 0; r < height_; ++r) {
            const int i = first_ + r;
            CellColours colours = screen.colour(kColourStandard);
            std::string text;
            if (i < count_) {
                text = (*items_)[size_t(i)];
                if (i == current_ && selectable_[size_t(i)])
                    colours = screen.colour(kColourEnhanced);
                else if (!selectable_[size_t(i)])
                    colours = screen.colour(kColourUnselected);
            }
            screen.write(top_ + r, left_, padr(text, width_), colours);
        }
        screen.devpos(top_ + current_ - first_, left_);
    }

private:
    Runtime& rt_;
    int top_, left_, height_, width_;
    const std::vector<std::string>* items_ = nullptr;
    int count_ = 0;
    std::vector<bool> selectable_;
    int current_ = 0;
    int first_ = 0;
};

// The key loop; the chosen item or 0.
int choose(PickList& list, Keyboard& keyboard, const AchoiceUser& user, const AchoicePointer& pointer) {
    // Acts on the user function's answer; true when the list ends with `result`.
    int result = 0;
    auto act = [&](int action) {
        switch (action) {
        case kAcAbort: result = 0; return true;
        case kAcSelect: result = list.current(); return true;
        case kAcGoto: list.gotoLetter(keyboard.lastkey()); return false;
        default: return false;
        }
    };

    for (;;) {
        if (user && keyboard.nextkey() == 0 && act(user(kAcIdle, list.current(), list.row()))) return result;
        const int key = keyboard.inkey(0);
        if (key == kMouseLeftDown && pointer) {
            const auto [row, col] = pointer();
            if (const std::optional<int> item = list.itemAt(row, col)) {
                list.moveTo(*item);
                return list.current();
            }
            continue;
        }
        bool handled = false, hitTop = false;
        if (!list.navigate(key, bool(user), handled, hitTop)) {
            if (user && act(user(hitTop ? kAcHitTop : kAcHitBottom, list.current(), list.row()))) return result;
            continue;
        }
        if (handled) continue;
        if (user) {
            if (act(user(kAcException, list.current(), list.row()))) return result;
            continue;
        }
        switch (key) {
        case kEnter: return list.current();
        case kEsc:
        case kLeft:
        case kRight: return 0;
        default: list.gotoLetter(key); break;
        }
    }
}

}  // namespace

int achoice(Runtime& rt, int top, int left, int bottom, int right, const std::vector<std::string>& items,
            const std::vector<bool>& selectable, const AchoiceUser& user, std::optional<int> initial,
            std::optional<int> windowRow, const AchoicePointer& pointer) {
    if (bottom < top || right < left) return 0;
    PickList list(rt, top, left, bottom, right, items, selectable);
    list.start(initial, windowRow);
    if (!list.anySelectable()) {
        if (user) user(kAcNoItem, 0, -1);
        return 0;
    }
    Keyboard& keyboard = rt.keyboard();
    const int result = choose(list, keyboard, user, pointer);
    list.release();
    return result;
}

}  // namespace platform
