// A fresh machine on a null host, with shorthands for the register pokes
// the tests repeat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "host/host.h"
#include "pc/machine.h"
#include "support/null_host.h"

namespace pc::testing {

class MachineTest : public ::testing::Test {
protected:
    static constexpr uint32_t kWindow = 0xA0000;

    Registers call(uint8_t number, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        Registers r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        m.interrupt(number, r);
        return r;
    }
    void setMode(uint8_t mode) { call(0x10, mode); }
    void gc(uint8_t index, uint8_t value) { m.out16(0x3CE, uint16_t((value << 8) | index)); }
    void mapMask(uint8_t planes) { m.out16(0x3C4, uint16_t((planes << 8) | 0x02)); }
    // Stores one byte into each plane at `offset` (write mode 0, map mask).
    void putPlanes(uint16_t offset, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
        const uint8_t bytes[4] = {p0, p1, p2, p3};
        for (int p = 0; p < 4; ++p) {
            mapMask(uint8_t(1 << p));
            m.write8(kWindow + offset, bytes[p]);
        }
        mapMask(0x0F);
    }
    // Attribute controller register, with the palette given back to the display.
    void attribute(uint8_t index, uint8_t value) {
        m.in8(0x3DA);
        m.out8(0x3C0, index);
        m.out8(0x3C0, value);
        m.out8(0x3C0, 0x20);
    }

    test_support::NullHost host;
    Machine m{host};
};

}  // namespace pc::testing
