// The boundary between the modelled PC and whatever shows it to somebody.
//
// The PC hands the host a way to draw the current display (FrameSource) and a
// place to put input (InputSink); the host gives the PC time, a pump that runs
// whenever the program polls, and a speaker. Nothing here knows about VGA
// registers or the run time: a frame is plain RGB.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One rendered screen: width x height pixels, 0x00RRGGBB, rows top to bottom.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Implemented by the PC: renders what the display shows right now.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual void renderFrame(Frame& out) const = 0;
    // The same without a blinking text cursor over the characters, for
    // reading them back; by default the frame itself.
    virtual void renderCells(Frame& out) const { renderFrame(out); }
    // A number that changes whenever what renderFrame() gives may have
    // changed, so an unchanged display need not be rendered again; nothing
    // when the display cannot tell (it is rendered every time).
    virtual std::optional<uint64_t> frameVersion() const { return std::nullopt; }
    // Colour of the 16-colour text palette entry n (0..15) as the display
    // currently shows it; the screen reader uses it to name colours.
    virtual uint32_t paletteColour(int n) const = 0;
};

// Mouse buttons as the mouse driver reports them.
enum MouseButton : unsigned { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };
// The keyboard BIOS's shift flag bits.
enum ShiftFlag : uint8_t { kRightShiftHeld = 0x01, kShiftHeld = 0x02, kCtrlHeld = 0x04, kAltHeld = 0x08 };

// Implemented by the PC: where host input goes.
class InputSink {
public:
    virtual ~InputSink() = default;
    // A keystroke word as the keyboard BIOS stores it (scan code high,
    // character low). Returns false when the keyboard buffer is full and the
    // key was dropped.
    virtual bool keystroke(uint16_t word) = 0;
    // Mouse position in pixels of the current mode and the buttons held.
    virtual void mouse(int x, int y, unsigned buttons) = 0;
    // Number of keystrokes waiting in the keyboard buffer.
    virtual int keysWaiting() const = 0;
    // The shift keys held, as the keyboard BIOS keeps them in its flag byte
    // (bit 1 Shift, bit 2 Ctrl, bit 3 Alt); the lock keys are not told.
    virtual void shiftFlags(uint8_t flags) { (void)flags; }
};

// Why the program is calling the pump.
enum class Poll {
    KeyboardEmpty,  // polled the keyboard and found nothing
    KeyboardKey,    // polled the keyboard and found a key
    Clock,          // read the tick count or the timer
    Retrace,        // read the input status register
    Wait,           // inside a busy wait
};

// Thrown by a host to end the run where it stands (the key script is used up,
// or the window host was told to quit hard). main() catches it.
struct StopRun {
    int status = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Wires the PC in. Both stay owned by the caller and outlive the host's use.
    virtual void attach(const FrameSource* display, InputSink* input) = 0;

    // Called whenever the program polls: delivers input, presents a frame when
    // one is due, lets time pass. May throw StopRun.
    virtual void pump(Poll why) = 0;

    // One turn of a busy wait that has `micros` of host time still to go:
    // a pump, and a host that can may sleep up to that long, waking for
    // input or a frame that is due. By default one pump(Poll::Wait).
    virtual void wait(uint64_t micros) {
        (void)micros;
        pump(Poll::Wait);
    }

    // Host time in microseconds since local midnight (0 .. 86,399,999,999).
    // Headless hosts return a virtual clock that only moves in pump().
    virtual uint64_t microsSinceMidnight() = 0;

    // Present the current frame now (before a long wait, or on request).
    virtual void present() = 0;

    // Speaker: a square wave at hz, or silence for 0.
    virtual void speaker(unsigned hz) = 0;

    // What the program waits for from here on: `what` names the question,
    // message, form or menu that is open (code page 437), empty when none
    // is (the program's own loop); `question` for a yes/no question. A key
    // script uses it to answer questions and to say where it ended.
    virtual void waiting(std::string_view what, bool question) {
        (void)what;
        (void)question;
    }

    // The clipboard, UTF-8 text: the system's in the window, one kept in
    // memory for the run otherwise. setClipboard is false when the text
    // could not be put there.
    virtual std::string clipboard() { return clipboard_; }
    virtual bool setClipboard(std::string_view text) {
        clipboard_ = std::string(text);
        return true;
    }

private:
    std::string clipboard_;
};

}  // namespace host
