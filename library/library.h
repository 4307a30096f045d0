// The library's state for one run and what its operations reach: the run
// time (screen, keyboard, clock, idle service, process) and the graphics
// terminal (pixels, regions, mouse, random numbers, video modes).
//
//   library::Library lib(rt, gt);
//   lib.startUp();                       // before the application runs
//   library::GTWINBOX(lib, 10, 30, 21, 50, "N/BG", "New Entity");
#pragma once

#include "library/messages.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace library {

class Library {
public:
    Library(platform::Runtime& rt, terminal::GraphicsTerminal& gt) : rt_(rt), gt_(gt) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    platform::Runtime& runtime() { return rt_; }
    terminal::GraphicsTerminal& terminal() { return gt_; }
    platform::Screen& screen() { return rt_.screen(); }
    Messages& messages() { return messages_; }

    // The library's start-up: VINITVIDEO with the current BIOS mode, the
    // English message table, and VELKDEF registered by name with the idle
    // service for 60 seconds, in that order.
    void startUp();

    // A screen saver is running (the idle routine then starts none).
    bool saverRunning() const { return saverRunning_; }
    void setSaverRunning(bool running) { saverRunning_ = running; }

private:
    platform::Runtime& rt_;
    terminal::GraphicsTerminal& gt_;
    Messages messages_;
    bool idleRegistered_ = false;
    bool saverRunning_ = false;
};

// Name and time under which the start-up registers the idle routine.
inline constexpr const char* kIdleRoutineName = "VELKDEF";
inline constexpr double kIdleRoutineSeconds = 60;

}  // namespace library
