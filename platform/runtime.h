// The run time of one program run: every service the application and the
// library call, owned by one object over one modelled PC.
//
//   host::HeadlessHost host{host::KeyScript{}};
//   pc::Machine machine(host);
//   platform::Runtime rt(machine);
//   platform::CharTerminal grid(rt);
//   rt.screen().install(grid);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/char_terminal.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace pc {
class Machine;
}

namespace platform {

class Runtime final : public TerminalContext {
public:
    explicit Runtime(pc::Machine& machine);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    pc::Machine& machine() { return machine_; }
    Screen& screen() { return screen_; }
    Keyboard& keyboard() { return keyboard_; }
    Clock& clock() { return clock_; }
    IdleService& idle() { return idle_; }
    Settings& settings() { return settings_; }
    Process& process() { return process_; }
    Files& files() { return files_; }

    // Runs `main`, then the exit procedures; returns the exit status.
    int run(const std::function<void()>& main) { return process_.run(main); }

    // TerminalContext.
    CellColours standardColours() const override { return screen_.outputColours(); }
    int cursorShape() const override { return screen_.cursorShape(); }
    int setCursorShape(int shape) override { return screen_.setcursor(shape); }
    std::string setColour(std::optional<std::string> spec = std::nullopt) override;
    void setBlink(bool blink) override { screen_.setblink(blink); }
    Events& events() override { return events_; }
    [[noreturn]] void quit(int status) override { process_.quit(status); }

private:
    pc::Machine& machine_;
    Process process_;
    Events events_;
    Clock clock_;
    IdleService idle_;
    Keyboard keyboard_;
    Settings settings_;
    CharTerminal fallbackTerminal_;
    Screen screen_;
    Files files_;
};

}  // namespace platform
