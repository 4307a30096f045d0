// A host without a display, driven by a key script.
//
// Time is virtual: the clock starts at 10:00:00 local time and moves only
// in pump(), by kPumpStepMicros on every call, so busy waits and retrace
// waits end and every run is the same.
//
// The script runs when the program polls the keyboard and finds it empty,
// that is when it has handled every key so far and its screen has settled:
//  - a key step puts one keystroke into the keyboard per empty poll (key N
//    and text likewise, one at a time);
//  - wait S sets a point S seconds ahead; until the clock reaches it, each
//    empty poll moves the clock up to kWaitStepMicros further, so a minute's
//    wait costs a few thousand polls;
//  - mouse X Y moves the mouse, one step per empty poll; a button pressed
//    stays held, with any others pressed before, until "release" lets go of
//    all of them;
//  - shot and dump render the frame and write it at once, then the next step
//    runs in the same poll;
//  - answer puts its key into the keyboard when the program waits on a
//    question holding its text, and is passed over otherwise (in the same
//    poll).
// When the script is used up, the next empty poll throws StopRun{0}, unless
// the program then waits on a question, message, form or menu (see
// Host::waiting) and the last step was not stop, shot or dump: then it prints
// "velksd: SCRIPT: ended while "WHAT" was waiting" and throws
// StopRun{kEndedWaiting}. A shot or dump that cannot be written prints
// "velksd: cannot write FILE: reason" on the error stream and throws
// StopRun{1}.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/key_script.h"
#include "host/screen_reader.h"

namespace host {

class HeadlessHost final : public Host {
public:
    static constexpr uint64_t kStartMicros = 10ull * 3600 * 1'000'000;
    static constexpr uint64_t kPumpStepMicros = 50;
    static constexpr uint64_t kWaitStepMicros = 10'000;
    // The exit status of a script that ended while something was waiting.
    static constexpr int kEndedWaiting = 3;

    explicit HeadlessHost(KeyScript script);
    HeadlessHost(KeyScript script, std::ostream& errors);

    void attach(const FrameSource* display, InputSink* input) override;
    void pump(Poll why) override;
    uint64_t microsSinceMidnight() override;
    void present() override {}
    void speaker(unsigned hz) override {
        tone_ = hz;
        if (hz) tones_.push_back(hz);
    }
    void waiting(std::string_view what, bool question) override {
        waiting_ = what;
        question_ = question;
    }

    // Virtual time since the run began, the tone the speaker plays now, and
    // every tone it was switched on at, in order.
    uint64_t elapsedMicros() const { return elapsed_; }
    unsigned tone() const { return tone_; }
    const std::vector<unsigned>& tones() const { return tones_; }

    // Loadable fonts the screen reader should also know.
    ScreenReader& reader() { return reader_; }

private:
    void runScript();
    void write(const ScriptStep& step);
    [[noreturn]] void end();

    KeyScript script_;
    std::ostream& errors_;
    ScreenReader reader_;
    const FrameSource* display_ = nullptr;
    InputSink* input_ = nullptr;
    uint64_t elapsed_ = 0;
    uint64_t waitUntil_ = 0;
    size_t step_ = 0;  // next step
    size_t key_ = 0;   // next keystroke of a Keys step
    unsigned buttons_ = 0;
    std::string waiting_;  // what the program waits on, if anything
    bool question_ = false;
    unsigned tone_ = 0;
    std::vector<unsigned> tones_;
};

}  // namespace host
