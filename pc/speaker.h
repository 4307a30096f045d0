// The PC speaker: port 61h bit 0 gates PIT channel 2, bit 1 lets its square
// wave through. With both set the host plays 1193182 / divisor Hz.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace pc {

class Speaker {
public:
    explicit Speaker(host::Host& host) : host_(host) {}

    uint8_t in();                        // port 61h
    void out(uint8_t value);             // port 61h
    void setPeriod(uint32_t pitClocks);  // channel 2 was loaded

private:
    void update();

    host::Host& host_;
    uint8_t control_ = 0;
    uint32_t period_ = 0x10000;
    unsigned playing_ = 0;
    bool refresh_ = false;
};

}  // namespace pc
