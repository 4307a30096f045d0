// The SDL2 window host.
//
// Display: the frame is shown scaled by a whole number with sharp pixels and
// letterboxed in a resizable window (first sized to the largest whole scale
// of 640 x 480 that fits the screen); Alt+Enter toggles full screen. A frame
// is rendered when one is due, at most 60 per second while the screen
// changes or input came in the last half second, 10 per second otherwise;
// it is uploaded and shown only when its pixels changed or the window needs
// repainting. present() shows the current frame at once.
//
// Keyboard: keys that type no character (Enter, Esc, Tab, Backspace, the
// cursor block, F1-F12, the keypad with NumLock off) and any key held with
// Ctrl or the left Alt come from key events through the keycodes table
// (character keys by their US-layout position when the layout's key is not
// ASCII). Printable characters come from SDL's text input, so the desktop's
// layout decides what is typed; each becomes its code page 437 character
// with the scan code of the US key that types it, characters beyond ASCII
// with scan code 00h. The right Alt is left to the layout (AltGr).
//
// Mouse: positions in pixels of the frame (clamped to it) with the buttons
// held. The system pointer is hidden over the window; the program draws its
// own.
//
// Closing the window types Esc, so the program asks its exit question; a
// second close request within 3 seconds ends the run at once with
// StopRun{0}. SIGINT, SIGTERM and SIGHUP (with handleStopSignals()) make the next
// pump throw StopSignal, so the program can end as if the user had left it.
//
// Without a display (no DISPLAY or WAYLAND_DISPLAY, or SDL falling back to an
// off-screen driver) open() fails with kNoDisplay, unless SDL_VIDEODRIVER
// asks for a driver by name.
//
// Idling: keyboard polls that find nothing, after two such polls with no
// input between them, return at once except every kPollsPerWait-th, which
// waits up to kIdleWaitMillis for a window event (input ends the wait at
// once). A waiting program so polls about four thousand times a second at
// little cost, and the terminal's cursor flash, which comes every thousand
// empty polls, blinks about twice a second. A busy wait that says how long
// it has to go (wait()) sleeps until it ends or the next frame is due, input
// waking it, and spins only its last 150 microseconds. Clock reads that go on for
// more than 2 ms without a keyboard poll sleep 1 ms each, so a wait on the
// clock does not hold a core either. Retrace waits never sleep.
//
// Sound: the speaker is a square wave; the audio device is opened on the
// first tone, and without one the speaker is silent.
//
// Time: microsSinceMidnight() is the local wall clock.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

// open()'s error when there is no display to open a window on.
inline constexpr std::string_view kNoDisplay = "no display";

// Thrown by pump() after SIGINT, SIGTERM or SIGHUP.
struct StopSignal {};

// Installs handlers for SIGINT, SIGTERM and SIGHUP that make the next pump throw
// StopSignal; a second signal before that removes the temporary files and
// ends the process at once.
void handleStopSignals();

class SdlHost final : public Host {
public:
    static constexpr int kIdleWaitMillis = 20;
    static constexpr int kPollsPerWait = 80;
    static constexpr int kCloseAgainMillis = 3000;

    // Opens the window. Returns null and sets `error` to SDL's reason when
    // there is no display.
    static std::unique_ptr<SdlHost> open(std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    void attach(const FrameSource* display, InputSink* input) override;
    void pump(Poll why) override;
    void wait(uint64_t micros) override;
    uint64_t microsSinceMidnight() override;
    void present() override;
    void speaker(unsigned hz) override;
    std::string clipboard() override;
    bool setClipboard(std::string_view text) override;

    // Whether the speaker reached an audio device (false when none opened).
    bool audioOpen() const;

    struct Impl;

private:
    explicit SdlHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
