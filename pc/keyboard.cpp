#include "pc/keyboard.h"

#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {

namespace {

constexpr uint32_t kBdaBase = 0x400;

// Functions 00h and 01h give grey-key words (E0h in the low byte) as the
// plain keys.
uint16_t standardKey(uint16_t word) {
    return (word & 0xFF) == 0xE0 && (word >> 8) != 0 ? uint16_t(word & 0xFF00) : word;
}

}  // namespace

Keyboard::Keyboard(Memory& memory, host::Host& host) : memory_(memory), host_(host) {
    memory_.write16(layout::kKeyBufferStart, layout::kKeyBufferFirst);
    memory_.write16(layout::kKeyBufferEnd, layout::kKeyBufferLimit);
    memory_.write16(layout::kKeyHead, layout::kKeyBufferFirst);
    memory_.write16(layout::kKeyTail, layout::kKeyBufferFirst);
}

uint16_t Keyboard::next(uint16_t pointer) {
    pointer = uint16_t(pointer + 2);
    return pointer >= layout::kKeyBufferLimit || pointer < layout::kKeyBufferFirst ? layout::kKeyBufferFirst : pointer;
}

bool Keyboard::empty() const { return memory_.read16(layout::kKeyHead) == memory_.read16(layout::kKeyTail); }

uint16_t Keyboard::peek() const { return memory_.read16(kBdaBase + memory_.read16(layout::kKeyHead)); }

uint16_t Keyboard::take() {
    const uint16_t head = memory_.read16(layout::kKeyHead);
    const uint16_t word = memory_.read16(kBdaBase + head);
    memory_.write16(layout::kKeyHead, next(head));
    return word;
}

bool Keyboard::store(uint16_t word) {
    const uint16_t tail = memory_.read16(layout::kKeyTail);
    const uint16_t after = next(tail);
    if (after == memory_.read16(layout::kKeyHead)) return false;
    memory_.write16(kBdaBase + tail, word);
    memory_.write16(layout::kKeyTail, after);
    return true;
}

int Keyboard::waiting() const {
    const int size = layout::kKeyBufferLimit - layout::kKeyBufferFirst;
    const int head = memory_.read16(layout::kKeyHead), tail = memory_.read16(layout::kKeyTail);
    const int bytes = ((tail - head) % size + size) % size;
    return bytes / 2;
}

void Keyboard::interrupt(Registers& r) {
    switch (r.ah()) {
    case 0x00:
    case 0x10:
        while (empty()) host_.pump(host::Poll::KeyboardEmpty);
        r.ax = r.ah() == 0x00 ? standardKey(take()) : take();
        break;
    case 0x01:
    case 0x11: {
        const bool none = empty();
        if (none) {
            r.flags |= Registers::kZero;
        } else {
            r.flags &= uint16_t(~Registers::kZero);
            r.ax = r.ah() == 0x01 ? standardKey(peek()) : peek();
        }
        host_.pump(none ? host::Poll::KeyboardEmpty : host::Poll::KeyboardKey);
        break;
    }
    case 0x02: r.setAl(memory_.read8(layout::kShiftFlags)); break;
    case 0x12:
        r.setAl(memory_.read8(layout::kShiftFlags));
        r.setAh(memory_.read8(layout::kShiftFlags2));
        break;
    case 0x05: r.setAl(store(r.cx) ? 0 : 1); break;
    default: break;
    }
}

}  // namespace pc
