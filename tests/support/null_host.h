// A host for tests and benchmarks that shows and plays nothing: a clock that
// moves a fixed step a pump (from noon unless told), no input but what a
// test hands the machine, and the last tone the speaker was asked for.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace test_support {

class NullHost final : public host::Host {
public:
    explicit NullHost(uint64_t startMicros = 12ull * 3600 * 1000000, uint64_t stepMicros = 100)
        : now_(startMicros), step_(stepMicros) {}
    void attach(const host::FrameSource* display, host::InputSink* input) override {
        display_ = display;
        input_ = input;
    }
    void pump(host::Poll) override { advance(step_); }
    uint64_t microsSinceMidnight() override { return now_; }
    void present() override {}
    void speaker(unsigned hz) override { lastTone = hz; }

    void advance(uint64_t micros) { now_ = (now_ + micros) % kDayMicros; }
    void setTime(uint64_t micros) { now_ = micros % kDayMicros; }
    host::InputSink* input() const { return input_; }
    const host::FrameSource* display() const { return display_; }

    static constexpr uint64_t kDayMicros = 86400ull * 1000000;
    unsigned lastTone = 0;

private:
    const host::FrameSource* display_ = nullptr;
    host::InputSink* input_ = nullptr;
    uint64_t now_;
    uint64_t step_;
};

}  // namespace test_support
