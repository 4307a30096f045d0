// The host of the run-time, library and terminal tests: a virtual clock that
// moves 100 us a pump, keystrokes typed whenever the program finds the
// keyboard empty or pressed at given times, the mouse, and a log of the
// speaker's tones. Hooks look at the program while it runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "host/host.h"

namespace test_support {

class ScriptedHost final : public host::Host {
public:
    static constexpr uint64_t kStepMicros = 100;
    static constexpr uint64_t kDayMicros = 86400ull * 1000000;

    void attach(const host::FrameSource*, host::InputSink* input) override { input_ = input; }
    void pump(host::Poll why) override {
        now_ = (now_ + kStepMicros) % kDayMicros;
        elapsed_ += kStepMicros;
        if (logPolls) polls.push_back(why);
        while (!timed_.empty() && timed_.begin()->first <= elapsed_) {
            input_->keystroke(timed_.begin()->second);
            timed_.erase(timed_.begin());
        }
        if (onPump) onPump(why);
        if (watch && elapsed_ % kWatchEveryMicros == 0) watch();
        if (why != host::Poll::KeyboardEmpty) return;
        if (!keys.empty()) {
            input_->keystroke(keys.front());
            keys.pop_front();
            waited_ = 0;
        } else if (timed_.empty() && patienceMicros && (waited_ += kStepMicros) > *patienceMicros) {
            throw host::StopRun{};
        }
    }
    uint64_t microsSinceMidnight() override { return now_; }
    void present() override {}
    void speaker(unsigned hz) override {
        tones.push_back(hz);
        toneTimes.push_back(now_);
    }

    // Presses the key with keystroke `word` `seconds` of virtual time from now.
    void pressAfter(double seconds, uint16_t word) { timed_.emplace(elapsed_ + uint64_t(seconds * 1e6), word); }
    // Moves the mouse to pixel (x, y) with these buttons held (bit 0 left, 1 right, 2 middle).
    void mouse(int x, int y, unsigned buttons = 0) { input_->mouse(x, y, buttons); }
    // Types a keystroke now, as a key pressed during the program's work.
    bool keystroke(uint16_t word) { return input_->keystroke(word); }

    void setTime(uint64_t micros) { now_ = micros % kDayMicros; }
    double elapsedSeconds() const { return double(elapsed_) / 1e6; }

    std::deque<uint16_t> keys;        // typed one a time when the keyboard is empty
    std::vector<unsigned> tones;      // every speaker change (0: off)
    std::vector<uint64_t> toneTimes;  // host time of each
    bool logPolls = false;
    std::vector<host::Poll> polls;           // why the program pumped, in order, when logPolls
    std::function<void(host::Poll)> onPump;  // runs on every pump
    std::function<void()> watch;             // runs every 0.1 s of virtual time
    // Once the keys are used up and the program has waited this long for
    // more, the run ends with StopRun; none: it waits for ever.
    std::optional<uint64_t> patienceMicros = 150ull * 1000000;

private:
    static constexpr uint64_t kWatchEveryMicros = 100'000;
    host::InputSink* input_ = nullptr;
    uint64_t now_ = 12ull * 3600 * 1000000;
    uint64_t elapsed_ = 0;
    uint64_t waited_ = 0;
    std::multimap<uint64_t, uint16_t> timed_;
};

}  // namespace test_support
