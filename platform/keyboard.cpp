#include "platform/keyboard.h"

#include "pc/machine.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/idle.h"
#include "platform/keys.h"
#include "platform/process.h"

namespace platform {

int Keyboard::poll(Look look) {
    for (;;) {
        pc::Registers regs;
        regs.ax = 0x0100;  // keystroke status
        machine_.interrupt(0x16, regs);
        if (regs.flags & pc::Registers::kZero) {
            idlePoll();
            return kNoKey;
        }
        emptyPolls_ = 0;
        idle_.keyPressed();
        const uint16_t waiting = regs.ax;
        if (look == Look::Take) {
            regs.ax = 0x0000;  // read keystroke
            machine_.interrupt(0x16, regs);
        }
        const int code = keyCodeFromKeystroke(look == Look::Take ? regs.ax : waiting);
        if (code == kNoKey) {
            if (look == Look::Peek) {  // a keystroke that gives no key: drop it and look again
                regs.ax = 0x0000;
                machine_.interrupt(0x16, regs);
            }
            continue;
        }
        if (look == Look::Take) {
            if (code == kAltC && cancel_) process_.quit(1);
            lastKey_ = code;
            lastWord_ = regs.ax;
        }
        return code;
    }
}

void Keyboard::idlePoll() {
    if (inIdle_) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inIdle_};
    inIdle_ = true;
    if (++emptyPolls_ >= kIdlePolls) {
        emptyPolls_ = 0;
        events_.send(kIdleEvent);
    }
    idle_.poll();
}

int Keyboard::inkey(std::optional<double> seconds) {
    if (!seconds) return poll(Look::Take);
    const bool forever = *seconds == 0;
    const double start = forever ? 0 : clock_.seconds();
    for (;;) {
        if (int code = poll(Look::Take)) return code;
        if (!forever && Clock::elapsed(start, clock_.seconds()) >= *seconds) return kNoKey;
    }
}

int Keyboard::nextkey() { return poll(Look::Peek); }

bool Keyboard::store(uint16_t word) {
    pc::Registers regs;
    regs.ax = 0x0500;  // store keystroke
    regs.cx = word;
    machine_.interrupt(0x16, regs);
    return regs.al() == 0;
}

void Keyboard::clear() {
    for (;;) {
        pc::Registers regs;
        regs.ax = 0x0100;
        machine_.interrupt(0x16, regs);
        if (regs.flags & pc::Registers::kZero) return;
        regs.ax = 0x0000;
        machine_.interrupt(0x16, regs);
    }
}

void Keyboard::stuff(std::string_view keys) {
    clear();
    for (char c : keys) {
        if (c != 0 && !store(uint8_t(c))) break;
    }
}

bool Keyboard::put(int code) {
    auto word = keystrokeFromKeyCode(code);
    return word && store(*word);
}

bool Keyboard::setcancel(std::optional<bool> on) {
    bool previous = cancel_;
    if (on) cancel_ = *on;
    return previous;
}

}  // namespace platform
