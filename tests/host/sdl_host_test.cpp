/*
 * Drives SdlHost on SDL's dummy drivers with a FakePc attached as both targets. Tests push
 * synthetic SDL events, pump the host once and compare what the PC received: keystroke words,
 * mouse events or shift states. Other tests cover the close sequence that ends in StopRun, frames
 * of different sizes, tones, the clock and reopening.
 */
#include "host/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "fake_pc.h"

namespace host {
namespace {

using testing::FakePc;

// The scancode defaults to the one SDL maps from the keycode, so a case can still pass a keycode
// and key position that disagree, as on a non-ASCII layout.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = scancode == SDL_SCANCODE_UNKNOWN ? SDL_GetScancodeFromKey(sym) : scancode;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // strncpy stops one byte short of the buffer, and the value-initialised event keeps that last
    // byte zero, so the text is always terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

class SdlHostTest : public ::testing::Test {
protected:
    // SDL's dummy drivers: no display or sound card needed. (The offscreen
    // driver works as well but loads the system's EGL, whose allocations
    // the leak checker reports.)
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        std::string error;
        host = SdlHost::open(error);
        ASSERT_TRUE(host) << error;
        host->attach(&pc, &pc);
        // Events queued while opening are dropped so the first feed sees only its own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Pushes events and lets the host take them.
    std::vector<uint16_t> feed(const std::vector<SDL_Event>& events) {
        // Clearing first makes each feed return only the words produced by its own events, in the
        // order typed.
        pc.typed.clear();
        pc.keys.clear();
        for (SDL_Event e : events) SDL_PushEvent(&e);
        host->pump(Poll::KeyboardEmpty);
        return pc.typed;
    }
    FakePc pc;
    std::unique_ptr<SdlHost> host;
};

struct KeyCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<uint16_t> words;
};

TEST_F(SdlHostTest, TurnsKeyEventsIntoKeystrokes) {
    // The high byte of each word is the key and the low byte its character: Ctrl+A is 0x1E01, the
    // 0x1E of 'a' in 0x1E61 with control code 1 in place of the letter, and text following a Ctrl
    // or Alt key adds no second word.
    const KeyCase cases[] = {
        {"Enter", {keyDown(SDLK_RETURN)}, {0x1C0D}},
        {"keypad Enter", {keyDown(SDLK_KP_ENTER)}, {0x1C0D}},
        {"Shift+Tab", {keyDown(SDLK_TAB, KMOD_LSHIFT)}, {0x0F00}},
        {"Ctrl+Left", {keyDown(SDLK_LEFT, KMOD_RCTRL)}, {0x7300}},
        {"Ctrl+Backspace", {keyDown(SDLK_BACKSPACE, KMOD_LCTRL)}, {0x0E7F}},
        {"F12", {keyDown(SDLK_F12)}, {0x8600}},
        {"Shift+F1", {keyDown(SDLK_F1, KMOD_LSHIFT)}, {0x5400}},
        {"Alt+F1", {keyDown(SDLK_F1, KMOD_LALT)}, {0x6800}},
        {"keypad 8 without NumLock", {keyDown(SDLK_KP_8)}, {0x4800}},
        {"keypad 8 with NumLock types its text", {keyDown(SDLK_KP_8, KMOD_NUM), text("8")}, {0x0938}},
        {"a typed once", {keyDown(SDLK_a), text("a")}, {0x1E61}},
        {"shifted text", {keyDown(SDLK_a, KMOD_LSHIFT), text("A")}, {0x1E41}},
        {"Ctrl+A, its text not typed", {keyDown(SDLK_a, KMOD_LCTRL), text("a")}, {0x1E01}},
        {"Alt+X, its text not typed", {keyDown(SDLK_x, KMOD_LALT), text("x")}, {0x2D00}},
        {"Ctrl+W by position on a non-ASCII layout",
         {keyDown(SDL_Keycode(0x0446), KMOD_LCTRL, SDL_SCANCODE_W)},
         {0x1117}},
        {"text after a swallowed key", {keyDown(SDLK_a, KMOD_LCTRL), keyDown(SDLK_b), text("b")}, {0x1E01, 0x3062}},
        {"text beyond ASCII", {text("\xC3\xA9\xE2\x82\xAC!")}, {0x0082, 0x0221}},
        {"Alt+Enter is the full-screen switch", {keyDown(SDLK_RETURN, KMOD_LALT)}, {}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(feed(c.events), c.words) << c.what;
}

TEST_F(SdlHostTest, MouseGoesToThePcClampedToTheFrame) {
    host->present();  // the frame sets the size: 640 x 480
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 101;
    down.button.y = 51;
    SDL_Event far = e;
    far.motion.x = -5;
    far.motion.y = 9999;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    feed({e, down, far, up});
    using E = FakePc::MouseEvent;
    // The far motion clamps -5 to 0 and 9999 to 479, the last row of the 480-row frame, and still
    // reports the left button as held from the earlier press.
    EXPECT_EQ(pc.mice, std::vector<E>({E{100, 50, 0}, E{101, 51, kMouseLeft}, E{0, 479, kMouseLeft}, E{101, 51, 0}}));
}

TEST_F(SdlHostTest, TheWheelTurnsAsTheArrowKeys) {
    const auto wheel = [](int y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    constexpr uint16_t kUpWord = 0x4800, kDownWord = 0x5000;
    EXPECT_EQ(feed({wheel(1)}), std::vector<uint16_t>({kUpWord}));
    EXPECT_EQ(feed({wheel(-2)}), std::vector<uint16_t>({kDownWord, kDownWord}));
    EXPECT_EQ(feed({wheel(1, true)}), std::vector<uint16_t>({kDownWord}));
    EXPECT_EQ(feed({wheel(40)}), std::vector<uint16_t>(5, kUpWord)) << "a fast spin gives five at most";
    // A zero step types nothing.
    EXPECT_EQ(feed({wheel(0)}), std::vector<uint16_t>());
}

TEST_F(SdlHostTest, AButtonTellsTheShiftKeysHeld) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // The button events carry no modifiers, so the shifts reported come from SDL's modifier state
    // as set before each feed.
    SDL_SetModState(KMOD_LSHIFT);
    feed({down});
    SDL_SetModState(KMOD_RCTRL);
    feed({down});
    SDL_SetModState(KMOD_NONE);
    feed({down});
    EXPECT_EQ(pc.shifts, std::vector<uint8_t>({kShiftHeld, kCtrlHeld, 0}));
}

TEST_F(SdlHostTest, ClosingTypesEscAndASecondCloseEndsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The first close becomes an Esc keystroke rather than ending the run.
    EXPECT_EQ(feed({quit}), std::vector<uint16_t>({0x011B}));
    SDL_PushEvent(&quit);
    try {
        host->pump(Poll::KeyboardEmpty);
        FAIL() << "a second close did not stop the run";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.status, 0);
    }
}

TEST_F(SdlHostTest, ShowsFramesOfAnySizeAndPlaysTones) {
    pc.write(0, 0, "Hello", 15, 1);
    host->present();
    FakePc wide(1024, 768);
    host->attach(&wide, &wide);
    host->present();
    host->pump(Poll::Retrace);
    host->speaker(440);  // a missing audio device is no error
    host->speaker(0);
    const uint64_t now = host->microsSinceMidnight();
    // The bound is 86 400 000 000, the microseconds in one day.
    EXPECT_LT(now, 86400ull * 1'000'000);
    host.reset();
    std::string error;
    // Opening again after the host is destroyed must succeed, so destruction leaves SDL ready for
    // a new open.
    EXPECT_TRUE(SdlHost::open(error)) << "reopen: " << error;
}

}  // namespace
}  // namespace host
