/*
 * Implements the key-script host: pump() moves a virtual clock by a fixed step on every poll, and
 * on an empty keyboard poll runs the script from the step it stopped at. runScript() hands the
 * program at most one keystroke, mouse event or shift change per call, while shot, dump and
 * passed-over answers fall through to the next step in the same call. A wait is paid off over
 * later empty polls in bounded slices. When the steps run out, end() picks the exit status;
 * write() renders the display and stores a PNG or a text dump. attach() must come before any step
 * that needs the display or input, or a logic_error is thrown.
 */
#include "host/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "host/cp437.h"
#include "host/png_writer.h"
#include "host/replace_file.h"

namespace host {
namespace {

// Microseconds in a day; the clock wraps modulo this.
constexpr uint64_t kDayMicros = 86400ull * 1'000'000;

// Writes `bytes` to `path`, replacing it only when all were written.
bool writeText(const std::string& path, const std::string& bytes, std::string& error) {
    return replaceFile(
        path,
        [&](std::FILE* file, std::string& failure) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
            // Uses the errno reason when one is set, else a generic one.
            failure = errno ? std::strerror(errno) : "write error";
            return false;
        },
        error);
}

}  // namespace

HeadlessHost::HeadlessHost(KeyScript script) : HeadlessHost(std::move(script), std::cerr) {}

HeadlessHost::HeadlessHost(KeyScript script, std::ostream& errors) : script_(std::move(script)), errors_(errors) {}

void HeadlessHost::attach(const FrameSource* display, InputSink* input) {
    display_ = display;
    input_ = input;
}

// Example: the start is 36,000,000,000 µs (10:00); after 2,000 pumps elapsed_ is 100,000, so this
// reads 10:00:00.1, and past midnight the modulo wraps it to 0.
uint64_t HeadlessHost::microsSinceMidnight() { return (kStartMicros + elapsed_) % kDayMicros; }

void HeadlessHost::pump(Poll why) {
    // Every kind of poll moves the clock by 50 µs, so a busy loop that reads the clock sees time
    // pass.
    elapsed_ += kPumpStepMicros;
    if (why == Poll::KeyboardEmpty) runScript();
}

void HeadlessHost::runScript() {
    // A pending wait: each empty poll adds at most kWaitStepMicros, and only what remains on the
    // last slice; pump's own 50 µs steps also count toward it.
    if (elapsed_ < waitUntil_) {
        elapsed_ += std::min(kWaitStepMicros, waitUntil_ - elapsed_);
        return;
    }
    for (;;) {
        // end() never returns, so the index below is always in range.
        if (step_ >= script_.steps.size()) end();
        const ScriptStep& step = script_.steps[step_];
        switch (step.kind) {
        case ScriptStep::Kind::Keys:
            if (key_ < step.keys.size()) {
                if (!input_) throw std::logic_error("headless host: no input attached");
                // A full keyboard drops the key; it is offered again on
                // the next empty poll.
                if (input_->keystroke(step.keys[key_])) ++key_;
                // One keystroke per call, so the program handles it before the next one comes.
                return;
            }
            ++step_;
            // The next Keys step starts at its first keystroke.
            key_ = 0;
            break;
        case ScriptStep::Kind::Wait:
            ++step_;
            // The deadline counts from now, and the first slice is taken at once.
            waitUntil_ = elapsed_ + step.micros;
            elapsed_ += std::min(kWaitStepMicros, step.micros);
            return;
        case ScriptStep::Kind::Hold:
            if (!input_) throw std::logic_error("headless host: no input attached");
            ++step_;
            // Replaces the flags with this step's set, which is 0 for "none".
            input_->shiftFlags(step.held);
            return;
        case ScriptStep::Kind::Mouse:
            if (!input_) throw std::logic_error("headless host: no input attached");
            switch (step.action) {
            case MouseAction::Move: break;
            // Presses add to the buttons held; only Release clears them, and clears all of them.
            case MouseAction::PressLeft: buttons_ |= kMouseLeft; break;
            case MouseAction::PressRight: buttons_ |= kMouseRight; break;
            case MouseAction::PressMiddle: buttons_ |= kMouseMiddle; break;
            case MouseAction::Release: buttons_ = 0; break;
            }
            ++step_;
            input_->mouse(step.x, step.y, buttons_);
            return;
        case ScriptStep::Kind::Shot:
        case ScriptStep::Kind::Dump:
            // The step index moves first, and break keeps the loop going, so the next step runs in
            // this same poll.
            ++step_;
            write(step);
            break;
        case ScriptStep::Kind::Answer:
            ++step_;
            // Consumed and passed over unless a yes/no question is open whose text contains the
            // step's question.
            if (!question_ || waiting_.find(step.question) == std::string::npos) break;
            if (!input_) throw std::logic_error("headless host: no input attached");
            if (!input_->keystroke(step.keys.front())) --step_;  // a full keyboard: offered again
            return;
        // Stop ends with status 0 whatever is waiting.
        case ScriptStep::Kind::Stop: throw StopRun{0};
        }
    }
}

void HeadlessHost::end() {
    // A script whose last step is a capture is taken to have ended on purpose, even with something
    // still waiting.
    const bool meant = !script_.steps.empty() && (script_.steps.back().kind == ScriptStep::Kind::Shot ||
                                                  script_.steps.back().kind == ScriptStep::Kind::Dump);
    if (waiting_.empty() || meant) throw StopRun{0};
    // waiting_ holds code page 437 text, so it is converted before it is printed.
    errors_ << "velksd: " << script_.name << ": ended while \"" << cp437ToUtf8(waiting_) << "\" was waiting"
            << std::endl;
    throw StopRun{kEndedWaiting};
}

void HeadlessHost::write(const ScriptStep& step) {
    if (!display_) throw std::logic_error("headless host: no display attached");
    Frame frame;
    std::string error;
    bool ok;
    if (step.kind == ScriptStep::Kind::Shot) {
        display_->renderFrame(frame);
        ok = writePng(step.file, frame, error);
    } else {
        // Dump renders without the cursor, reads the cells back with the display's current palette
        // and writes them as text.
        display_->renderCells(frame);
        ok = writeText(step.file, dumpText(reader_.read(frame, paletteOf(*display_))), error);
    }
    if (!ok) {
        errors_ << "velksd: cannot write " << step.file << ": " << error << std::endl;
        // Any capture that cannot be written ends the run with status 1.
        throw StopRun{1};
    }
}

}  // namespace host
