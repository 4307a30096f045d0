#include "pc/mouse.h"

#include <algorithm>
#include <utility>

namespace pc {

void MouseDriver::reset(int width, int height) {
    minX_ = 0;
    minY_ = 0;
    maxX_ = std::max(0, width - 1);
    maxY_ = std::max(0, height - 1);
    x_ = (maxX_ + 1) / 2;
    y_ = (maxY_ + 1) / 2;
    cursorCounter_ = -1;
    mask_ = 0;
    handler_ = {};
    queue_.clear();
}

void MouseDriver::interrupt(Registers& r, int width, int height) {
    if (!present_) {
        if (r.ax == 0x0000 || r.ax == 0x0021) r.ax = 0x0000;
        return;
    }
    switch (r.ax) {
    case 0x00:
    case 0x21:
        reset(width, height);
        r.ax = 0xFFFF;
        r.bx = 3;
        break;
    case 0x01: cursorCounter_ = std::min(cursorCounter_ + 1, 0); break;
    case 0x02: --cursorCounter_; break;
    case 0x03:
        r.bx = uint16_t(buttons_);
        r.cx = uint16_t(x_);
        r.dx = uint16_t(y_);
        break;
    case 0x04:
        x_ = std::clamp<int>(int16_t(r.cx), minX_, maxX_);
        y_ = std::clamp<int>(int16_t(r.dx), minY_, maxY_);
        break;
    case 0x07:
    case 0x08: {
        int lo = int16_t(r.cx), hi = int16_t(r.dx);
        if (lo > hi) std::swap(lo, hi);
        if (r.ax == 0x07) {
            minX_ = lo;
            maxX_ = hi;
            x_ = std::clamp(x_, lo, hi);
        } else {
            minY_ = lo;
            maxY_ = hi;
            y_ = std::clamp(y_, lo, hi);
        }
        break;
    }
    case 0x0C:
        mask_ = r.cx;
        handler_ = r.cx ? FarPtr{r.es, r.dx} : FarPtr{};
        if (!r.cx) queue_.clear();
        break;
    case 0x14: {
        const uint16_t oldMask = mask_;
        const FarPtr oldHandler = handler_;
        mask_ = r.cx;
        handler_ = r.cx ? FarPtr{r.es, r.dx} : FarPtr{};
        r.cx = oldMask;
        r.es = oldHandler.segment;
        r.dx = oldHandler.offset;
        break;
    }
    default: break;
    }
}

void MouseDriver::hostEvent(int x, int y, unsigned buttons) {
    if (!present_) return;
    x = std::clamp(x, minX_, maxX_);
    y = std::clamp(y, minY_, maxY_);
    buttons &= 7;
    uint16_t bits = (x != x_ || y != y_) ? kMoved : 0;
    const unsigned pressed = buttons & ~buttons_, released = buttons_ & ~buttons;
    if (pressed & host::kMouseLeft) bits |= kLeftPressed;
    if (released & host::kMouseLeft) bits |= kLeftReleased;
    if (pressed & host::kMouseRight) bits |= kRightPressed;
    if (released & host::kMouseRight) bits |= kRightReleased;
    if (pressed & host::kMouseMiddle) bits |= kMiddlePressed;
    if (released & host::kMouseMiddle) bits |= kMiddleReleased;
    x_ = x;
    y_ = y;
    buttons_ = buttons;
    if (!(bits & mask_)) return;
    const Event e{bits, uint16_t(buttons), uint16_t(x), uint16_t(y)};
    // Moves that wait behind moves collapse into the latest position.
    if (!queue_.empty() && bits == kMoved && queue_.back().bits == kMoved) {
        queue_.back() = e;
        return;
    }
    if (queue_.size() < kQueueLimit) queue_.push_back(e);
}

bool MouseDriver::nextCall(FarPtr& handler, Registers& regs) {
    while (!queue_.empty()) {
        const Event e = queue_.front();
        queue_.pop_front();
        if (!(e.bits & mask_)) continue;
        handler = handler_;
        regs = Registers{};
        regs.ax = e.bits;
        regs.bx = e.buttons;
        regs.cx = e.x;
        regs.dx = e.y;
        return true;
    }
    return false;
}

}  // namespace pc
