// The software mouse cursor: an 8 x 16 image in black, grey and white that
// the mouse driver's event handler moves, and the mouse buttons turned into
// keystrokes in the BIOS keyboard buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/scancodes.h"
#include "terminal/display.h"
#include "terminal/primitives.h"
#include "terminal/realmode.h"

namespace terminal {

// Keystroke words the buttons produce (scan code high, character 0).
enum : uint16_t {
    kMouseLeftKey = host::scan::word(host::scan::kMouseLeft),
    kMouseRightKey = host::scan::word(host::scan::kMouseRight),
    kMouseMiddleKey = host::scan::word(host::scan::kMouseMiddle),
    kMouseReleaseKey = host::scan::word(host::scan::kMouseRelease),
};

class Mouse {
public:
    Mouse(RealMode& rm, DisplayState& display, Primitives& primitives) : rm_(rm), d_(display), px_(primitives) {}
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // --- driver operations ---------------------------------------------------
    void mouseReset();
    void mouseInstall();
    void mouseRemove();
    void showMouseCursor();
    void hideMouseCursor();
    void setMouseX(uint16_t x);
    void setMouseY(uint16_t y);
    void setMouseShape(int n);
    // The handler the mouse driver calls: AX event mask, BX buttons, CX x, DX y.
    void eventHandler(pc::Registers& regs);

    bool mousePresent() const { return present_; }
    int mouseButtons() const { return buttons_; }
    uint16_t mouseX() const { return x_; }
    uint16_t mouseY() const { return y_; }
    bool cursorVisible() const { return visible_; }

    // --- callable functions --------------------------------------------------
    bool MOUSECURSO(std::optional<bool> lShow = std::nullopt);
    bool ISMOUSE() const { return present_; }
    int MOUSEBUTTN() const { return buttons_; }
    uint16_t MOUSEX(std::optional<uint16_t> nX = std::nullopt);
    uint16_t MOUSEY(std::optional<uint16_t> nY = std::nullopt);
    void MOUSESHAPE(int nShape) { setMouseShape(nShape); }
    bool MOUSEIN(uint16_t nTop, uint16_t nLeft, uint16_t nBottom, uint16_t nRight) const;

private:
    // Stores the position and moves the driver's pointer there, keeping the
    // cursor's visibility.
    void moveTo(uint16_t x, uint16_t y);
    void saveBackground();
    void restoreBackground();
    void drawCursor();

    RealMode& rm_;
    DisplayState& d_;
    Primitives& px_;

    bool present_ = false;
    int buttons_ = 0;
    uint16_t x_ = 0, y_ = 0;
    bool visible_ = false;
    bool buttonLatch_ = false;

    bool installed_ = false;  // the buffers below are in use
    pc::FarPtr handler_{};
    std::array<std::array<uint8_t, 16>, 3> masks_{};  // black, grey, white
    std::array<uint8_t, 8> bitTable_{};
    std::array<uint8_t, 128> background_{};
};

// Hides the software cursor for a scope and shows it again if it was shown.
class MouseHidden {
public:
    explicit MouseHidden(Mouse& mouse) : mouse_(mouse), wasVisible_(mouse.cursorVisible()) {
        if (wasVisible_) mouse_.hideMouseCursor();
    }
    ~MouseHidden() {
        if (wasVisible_) mouse_.showMouseCursor();
    }
    MouseHidden(const MouseHidden&) = delete;
    MouseHidden& operator=(const MouseHidden&) = delete;

private:
    Mouse& mouse_;
    bool wasVisible_;
};

}  // namespace terminal
