// Key reads over the keyboard BIOS (int 16h): without waiting, with a time
// limit or without limit; the last key; keys stuffed into the buffer. Every
// poll that finds no key counts towards the idle event, sent to the event
// receivers after 1000 such polls, and gives the idle service its turn.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {
class Machine;
}

namespace platform {

class Clock;
class Events;
class IdleService;
class Process;

class Keyboard {
public:
    static constexpr int kIdlePolls = 1000;

    Keyboard(pc::Machine& machine, Clock& clock, Events& events, IdleService& idle, Process& process)
        : machine_(machine), clock_(clock), events_(events), idle_(idle), process_(process) {}
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // INKEY: the next key code taken from the buffer. Without `seconds` it
    // does not wait (0 when there is none); 0 waits without limit; otherwise
    // it waits up to that many seconds and gives 0 when none came.
    int inkey(std::optional<double> seconds = std::nullopt);
    // NEXTKEY: the key code waiting, left in the buffer; 0 when none.
    int nextkey();
    // LASTKEY: the last key code that inkey took.
    int lastkey() const { return lastKey_; }
    // The keystroke word (scan code and character) of that key, for telling
    // apart keys that share a code (Ctrl+Z and Ctrl+Left); 0 before any key.
    uint16_t lastKeystroke() const { return lastWord_; }

    // __KEYBOARD: empties the buffer and puts the characters of `keys` in it
    // (a byte 0 is skipped; what does not fit is dropped).
    void stuff(std::string_view keys);
    // Puts one key code at the end of the buffer; false when it is full or
    // the code has no keystroke.
    bool put(int code);
    // Empties the buffer.
    void clear();

    // SETCANCEL: whether Alt+C ends the program (status 1). Returns the
    // previous setting.
    bool setcancel(std::optional<bool> on = std::nullopt);

private:
    // One look at the buffer: the key code waiting (0 for none), taken out
    // or left there.
    enum class Look { Take, Peek };
    int poll(Look look);
    void idlePoll();
    bool store(uint16_t word);

    pc::Machine& machine_;
    Clock& clock_;
    Events& events_;
    IdleService& idle_;
    Process& process_;
    int lastKey_ = 0;
    uint16_t lastWord_ = 0;
    int emptyPolls_ = 0;
    bool cancel_ = true;
    bool inIdle_ = false;
};

}  // namespace platform
