/*
 * Runs the program's screen, keyboard, mouse, clock and speaker on an SDL window. open checks for
 * a real display and builds the window and its Impl, and attach names the frame source and the
 * input sink. The program then calls pump at each keyboard poll, clock read or wait. pump turns
 * SDL events into keystrokes, mouse reports and shift flags, and shows a frame when one is due. It
 * also turns runs of empty polls or close clock reads into sleeps. Frames go to the window surface
 * scaled by a whole number and centred, sending only the changed rectangle; the speaker's square
 * wave is made on SDL's audio thread, which shares only the frequency.
 */
#include "host/sdl_host.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "host/cp437.h"
#include "host/replace_file.h"
#include "host/keycodes.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kWheelNotches = 5;                                // the most arrow keys one wheel event gives
// Frames are shown at this interval while the screen is changing or input came within
// kRecentInput, otherwise at kQuietFrame.
constexpr auto kBusyFrame = std::chrono::microseconds(16'667);  // 60 per second
constexpr auto kQuietFrame = milliseconds(100);                 // 10 per second
constexpr auto kRecentInput = milliseconds(500);
// Outside keyboard polls, the event queue is read at most once per interval.
constexpr auto kEventInterval = milliseconds(1);
// Clock reads and waits no more than kSpinGap apart form a run; once a run lasts longer than
// kSpinBeforeSleep, each further one sleeps 1 ms.
constexpr auto kSpinBeforeSleep = milliseconds(2);
constexpr auto kSpinGap = milliseconds(2);
// In a wait shorter than a millisecond, only this last part is left unslept.
constexpr auto kSpinTail = std::chrono::microseconds(150);
// Microseconds in a day, the modulus of microsSinceMidnight.
constexpr uint64_t kDayMicros = 86400ull * 1'000'000;

// Named keys, with the keypad's navigation keys when NumLock is off.
std::optional<Key> namedKey(SDL_Keycode sym, bool numLock) {
    // Named keys are checked first, so keypad Enter is Enter whatever NumLock is. With NumLock on,
    // keypad digits give nullopt and arrive as typed text instead.
    switch (sym) {
    case SDLK_ESCAPE: return Key::Esc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PgUp;
    case SDLK_PAGEDOWN: return Key::PgDn;
    case SDLK_INSERT: return Key::Ins;
    case SDLK_DELETE: return Key::Del;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    default: break;
    }
    if (numLock) return std::nullopt;
    switch (sym) {
    case SDLK_KP_8: return Key::Up;
    case SDLK_KP_2: return Key::Down;
    case SDLK_KP_4: return Key::Left;
    case SDLK_KP_6: return Key::Right;
    case SDLK_KP_7: return Key::Home;
    case SDLK_KP_1: return Key::End;
    case SDLK_KP_9: return Key::PgUp;
    case SDLK_KP_3: return Key::PgDn;
    case SDLK_KP_0: return Key::Ins;
    case SDLK_KP_PERIOD: return Key::Del;
    default: return std::nullopt;
    }
}

// The US character of a key by its position, for layouts whose key gives no
// ASCII character.
std::optional<char> usCharacter(SDL_Scancode code) {
    // SDL numbers the digit keys 1 to 9 in a row with 0 after 9, so 0 is handled in the switch.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return char('a' + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return char('1' + (code - SDL_SCANCODE_1));
    switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    case SDL_SCANCODE_SPACE: return ' ';
    default: return std::nullopt;
    }
}

// Square wave for the speaker; the audio thread reads the frequency.
struct Tone {
    // Written by speaker on the program's thread and read by fill on the audio thread; it is the
    // only field both threads touch.
    std::atomic<unsigned> hz{0};
    double phase = 0;  // audio thread only
    int rate = 48000;  // set before the device starts

    // Writes a square wave of amplitude 3000. phase runs from 0 to 1 by hz / rate per sample and
    // is high in its first half. At 480 Hz and 48000 samples per second the step is 0.01, so one
    // period is 100 samples, 50 high and 50 low. A frequency of zero gives silence and leaves
    // phase where it was.
    static void SDLCALL fill(void* user, Uint8* stream, int bytes) {
        auto* tone = static_cast<Tone*>(user);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const int samples = bytes / int(sizeof(int16_t));
        const unsigned hz = tone->hz.load(std::memory_order_relaxed);
        if (hz == 0) {
            std::fill(out, out + samples, int16_t(0));
            return;
        }
        const double step = double(hz) / tone->rate;
        for (int i = 0; i < samples; ++i) {
            out[i] = tone->phase < 0.5 ? 3000 : -3000;
            tone->phase = std::fmod(tone->phase + step, 1.0);
        }
    }
};

}  // namespace

// Owns all the SDL state. Its destructor closes audio and the window and quits SDL, so an open
// that fails after creating it still tears SDL down.
struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    int frameWidth = 0, frameHeight = 0;      // of the frame on the screen
    int scale = 1, offsetX = 0, offsetY = 0;  // where it stands in the window

    const FrameSource* display = nullptr;
    InputSink* input = nullptr;

    // frame and shown are swapped after a change, so renderFrame reuses the old buffer.
    Frame frame;                           // rendered, being compared
    // Lets show skip renderFrame when the source reports the same version again; a source giving
    // nullopt is rendered every time.
    std::optional<uint64_t> shownVersion;  // the display's frameVersion() when last rendered
    Frame shown;                           // on the screen now
    bool repaint = true;                   // the window needs the frame again
    // Whether the last show found a change; a changing screen keeps the busy frame rate.
    bool lastChanged = true;
    Clock::time_point lastPresent{};
    Clock::time_point lastInput{};
    Clock::time_point lastEvents{};
    std::optional<Clock::time_point> spinStart;  // clock reads and waits in a row since
    Clock::time_point lastSpin{};
    // Time of the last close request; a second request within kCloseAgainMillis stops the run.
    std::optional<Clock::time_point> lastClose;
    // Keyboard polls in a row that found nothing, counted by pump to decide when to skip events
    // and when to sleep.
    int emptyPolls = 0;
    // Set when a key was already delivered (or toggled full screen), so the text event SDL may
    // send for the same key is dropped.
    bool swallowText = false;
    unsigned buttons = 0;
    int mouseX = 0, mouseY = 0;

    // The time_t until which utcOffset is reused.
    time_t offsetValidUntil = 0;
    long utcOffset = 0;

    SDL_AudioDeviceID audio = 0;
    // Audio is tried once, at the first nonzero tone; a failure is not retried.
    bool audioTried = false;
    Tone tone;

    ~Impl() {
        if (audio) SDL_CloseAudioDevice(audio);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Returns whether a keystroke reached the sink; no word, or no sink attached, counts as
    // nothing delivered.
    bool deliver(std::optional<uint16_t> word) {
        if (!word || !input) return false;
        input->keystroke(*word);
        return true;
    }

    bool onKeyDown(const SDL_KeyboardEvent& key) {
        swallowText = false;
        const Uint16 mod = key.keysym.mod;
        const SDL_Keycode sym = key.keysym.sym;
        // Only left Alt counts as Alt for keystrokes, while tellShiftKeys reports either Alt key.
        unsigned modifiers = 0;
        if (mod & KMOD_SHIFT) modifiers |= kModShift;
        if (mod & KMOD_CTRL) modifiers |= kModCtrl;
        if (mod & KMOD_LALT) modifiers |= kModAlt;

        // Alt+Enter toggles full screen once per press, ignoring auto-repeat.
        if ((modifiers & kModAlt) && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
            if (key.repeat == 0) toggleFullScreen();
            swallowText = true;
            return false;
        }
        if (auto named = namedKey(sym, (mod & KMOD_NUM) != 0)) return deliver(keystroke(*named, modifiers));
        // A plain or shifted character key is left to SDL_TEXTINPUT, which gives the character of
        // the user's layout.
        if (!(modifiers & (kModCtrl | kModAlt))) return false;  // text input types it

        // With Ctrl or Alt, the character comes from the keycode when that is printable ASCII
        // (lower-cased), otherwise from the key's US position.
        std::optional<char> ch;
        if (sym >= 0x20 && sym < 0x7F)
            ch = char(std::tolower(int(sym)));
        else
            ch = usCharacter(key.keysym.scancode);
        if (!ch) return false;
        swallowText = true;  // the text this key may also send is not typed twice
        return deliver(keystrokeForChar(uint8_t(*ch), modifiers));
    }

    // Drops the text event that follows a key already delivered. Otherwise each character code
    // page 437 has becomes a keystroke, and the others are skipped.
    bool onText(const char* text) {
        if (swallowText) {
            swallowText = false;
            return false;
        }
        auto chars = decodeUtf8(text);
        if (!chars) return false;
        bool any = false;
        for (char32_t c : *chars) {
            auto byte = unicodeToCp437(c);
            // deliver is called before the OR, so every character is sent, not just those up to
            // the first success.
            if (byte) any = deliver(keystrokeForChar(*byte)) || any;
        }
        return any;
    }

    // The shift keys held, for the program's shift flags.
    void tellShiftKeys() {
        if (!input) return;
        const SDL_Keymod mod = SDL_GetModState();
        uint8_t flags = 0;
        if (mod & KMOD_SHIFT) flags |= kShiftHeld;
        if (mod & KMOD_CTRL) flags |= kCtrlHeld;
        if (mod & KMOD_ALT) flags |= kAltHeld;
        input->shiftFlags(flags);
    }

    // Maps window points to frame pixels. Points are first scaled to surface pixels, then the
    // centring offset is removed, the result divided by the scale and clamped to the frame. With 2
    // pixels per point, scale 2 and offsetX 0, point 100 becomes pixel 200 and frame column 100.
    void onMouse(int x, int y) {
        // Before the first frame is shown, the 640 x 480 default bounds the clamp.
        const int w = frameWidth > 0 ? frameWidth : kDefaultWidth;
        const int h = frameHeight > 0 ? frameHeight : kDefaultHeight;
        // Window points to frame pixels: the frame stands scaled and centred.
        int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
        SDL_GetWindowSize(window, &windowW, &windowH);
        SDL_GetWindowSizeInPixels(window, &pixelsW, &pixelsH);
        if (windowW > 0 && windowH > 0) {
            x = int(int64_t(x) * pixelsW / windowW);
            y = int(int64_t(y) * pixelsH / windowH);
        }
        mouseX = std::clamp((x - offsetX) / std::max(1, scale), 0, w - 1);
        mouseY = std::clamp((y - offsetY) / std::max(1, scale), 0, h - 1);
        if (input) input->mouse(mouseX, mouseY, buttons);
    }

    // The wheel turns as the arrow keys do: Up or Down once a notch, at
    // most kWheelNotches for one event, so a fast spin cannot flood the keyboard.
    bool onWheel(const SDL_MouseWheelEvent& wheel) {
        // A flipped wheel is turned back, so rolling up always gives Up.
        const int y = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        const int notches = std::min(std::abs(y), kWheelNotches);
        bool any = false;
        for (int i = 0; i < notches; ++i) any = deliver(keystroke(y > 0 ? Key::Up : Key::Down)) || any;
        return any;
    }

    // Buttons other than these three give 0, so they neither set nor clear a bit.
    static unsigned buttonBit(Uint8 button) {
        switch (button) {
        case SDL_BUTTON_LEFT: return kMouseLeft;
        case SDL_BUTTON_RIGHT: return kMouseRight;
        case SDL_BUTTON_MIDDLE: return kMouseMiddle;
        default: return 0;
        }
    }

    // The first close request reaches the program as Esc; a second within kCloseAgainMillis throws
    // StopRun to end the run.
    void onClose(Clock::time_point now) {
        if (lastClose && now - *lastClose < milliseconds(kCloseAgainMillis)) throw StopRun{0};
        lastClose = now;
        deliver(*keystroke(Key::Esc));
    }

    // Returns whether anything reached the program.
    bool pollEvents(Clock::time_point now) {
        // Window events only set repaint and do not count. Key, text and wheel events count only
        // when a keystroke was delivered, while mouse events and close requests always count.
        bool got = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                onClose(now);
                got = true;
                break;
            case SDL_KEYDOWN: got = onKeyDown(event.key) || got; break;
            case SDL_TEXTINPUT: got = onText(event.text.text) || got; break;
            case SDL_MOUSEMOTION:
                onMouse(event.motion.x, event.motion.y);
                got = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    buttons |= buttonBit(event.button.button);
                else
                    buttons &= ~buttonBit(event.button.button);
                // Shift flags go before the mouse report, so the program sees the modifiers held
                // at the click.
                tellShiftKeys();
                onMouse(event.button.x, event.button.y);
                got = true;
                break;
            case SDL_MOUSEWHEEL: got = onWheel(event.wheel) || got; break;
            case SDL_WINDOWEVENT:
                // Exposure, resize and restore make the next show redraw the whole window.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    repaint = true;
                break;
            default: break;
            }
        }
        // Keeps the busy frame rate for kRecentInput after input.
        if (got) lastInput = now;
        return got;
    }

    void toggleFullScreen() {
        // Switches between windowed and desktop-sized full screen; the new size needs the whole
        // frame again.
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        repaint = true;
    }

    // A wanted repaint or a changed version leads to renderFrame. The result is compared with
    // shown, and only a difference or a repaint reaches present.
    void show(Clock::time_point now) {
        lastPresent = now;
        const bool wanted = repaint;
        repaint = false;
        if (!display) return;
        // Nothing the program did since the last frame can have changed it.
        const std::optional<uint64_t> version = display->frameVersion();
        if (!wanted && version && shownVersion == version) {
            lastChanged = false;
            return;
        }
        display->renderFrame(frame);
        const int w = frame.width, h = frame.height;
        // A frame smaller than its stated size is dropped without updating shownVersion, so the
        // next show renders again.
        if (w <= 0 || h <= 0 || frame.pixels.size() < size_t(w) * size_t(h)) return;
        const bool changed = w != shown.width || h != shown.height || frame.pixels != shown.pixels;
        if (w != frameWidth || h != frameHeight) {
            frameWidth = w;
            frameHeight = h;
            SDL_SetWindowMinimumSize(window, w, h);  // grows the window if it is smaller
        }
        shownVersion = version;
        lastChanged = changed;
        // present compares frame with shown, so the swap must come after it.
        if (changed || wanted) present(wanted);
        if (changed) std::swap(frame, shown);
    }

    // Copies frame rows [top, bottom) and columns [left, right) to the
    // window surface, each pixel a scale x scale square.
    void blit(SDL_Surface* surface, int top, int bottom, int left, int right) {
        // Frame pixels are 0xRRGGBB. In an RGB888 or ARGB8888 surface they are stored as they are
        // with the top byte set, otherwise each goes through SDL_MapRGB. Pixels falling outside
        // the surface are skipped, so a frame larger than the window is cropped.
        const int w = frame.width;
        const bool direct =
            surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* in = frame.pixels.data() + size_t(y) * size_t(w);
            for (int dy = 0; dy < scale; ++dy) {
                const int row = offsetY + y * scale + dy;
                if (row < 0 || row >= surface->h) continue;
                auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                        size_t(row) * size_t(surface->pitch));
                for (int x = left; x < right; ++x) {
                    const uint32_t p = in[x];
                    const uint32_t value =
                        direct ? (p | 0xFF000000u)
                               : SDL_MapRGB(surface->format, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
                    for (int dx = 0; dx < scale; ++dx) {
                        const int column = offsetX + x * scale + dx;
                        if (column >= 0 && column < surface->w) out[column] = value;
                    }
                }
            }
        }
    }

    // Shows the frame on the window's surface: all of it after a repaint, a
    // new size or a new scale; otherwise only the rectangle of rows and
    // columns that changed, so a blinking cursor sends one cell.
    void present(bool whole) {
        // The scale is the largest whole number fitting both sides, at least 1, and the frame is
        // centred. A 1920 x 1080 surface and a 640 x 480 frame give min(3, 2) = 2, with offsets
        // 320 and 60.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        // Only 32-bit surfaces are drawn, as blit writes uint32_t pixels.
        if (!surface || surface->format->BytesPerPixel != 4) return;
        const int w = frame.width, h = frame.height;
        const int newScale = std::max(1, std::min(surface->w / w, surface->h / h));
        const int newX = (surface->w - w * newScale) / 2, newY = (surface->h - h * newScale) / 2;
        // A new size, scale or offset puts the old pixels in the wrong place, so the whole surface
        // is redrawn.
        whole =
            whole || w != shown.width || h != shown.height || newScale != scale || newX != offsetX || newY != offsetY;
        scale = newScale;
        offsetX = newX;
        offsetY = newY;
        int top = 0, bottom = h, left = 0, right = w;
        if (!whole) {
            // Finds the first and last differing rows, then, across those rows, the leftmost and
            // rightmost differing columns. Identical frames return before the surface is touched.
            auto rowDiffers = [&](int y) {
                return std::memcmp(frame.pixels.data() + size_t(y) * size_t(w),
                                   shown.pixels.data() + size_t(y) * size_t(w), size_t(w) * sizeof(uint32_t)) != 0;
            };
            while (top < h && !rowDiffers(top)) ++top;
            if (top == h) return;
            while (bottom > top && !rowDiffers(bottom - 1)) --bottom;
            left = w;
            right = 0;
            for (int y = top; y < bottom; ++y) {
                const uint32_t* now = frame.pixels.data() + size_t(y) * size_t(w);
                const uint32_t* was = shown.pixels.data() + size_t(y) * size_t(w);
                int l = 0, r = w;
                while (l < r && now[l] == was[l]) ++l;
                while (r > l && now[r - 1] == was[r - 1]) --r;
                left = std::min(left, l);
                right = std::max(right, r);
            }
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        // A full redraw clears to black first, so the margins around the centred frame are black.
        if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        blit(surface, top, bottom, left, right);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole) {
            SDL_UpdateWindowSurface(window);
        } else {
            // Only the changed rectangle, in surface pixels, is sent to the screen.
            const SDL_Rect changed{offsetX + left * scale, offsetY + top * scale, (right - left) * scale,
                                   (bottom - top) * scale};
            SDL_UpdateWindowSurfaceRects(window, &changed, 1);
        }
    }

    // Asks for the default device at tone.rate, 16-bit mono, with 512-sample buffers, and unpauses
    // it. No obtained spec is requested, so SDL converts if the device differs.
    void openAudio() {
        audioTried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{};
        want.freq = tone.rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &Tone::fill;
        want.userdata = &tone;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio) SDL_PauseAudioDevice(audio, 0);
    }
};

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlHost::~SdlHost() = default;

namespace {

// Set by the handler, then read and cleared by pump, which throws StopSignal on the program's
// thread.
volatile sig_atomic_t g_stopSignal = 0;

// The first signal is only recorded, and the program stops at its next pump. A second one before
// pump has seen the first removes live temporaries and re-raises the signal with the default
// action, ending the process at once.
void onStopSignal(int sig) {
    if (g_stopSignal) {
        removeLiveTemporaries();
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    g_stopSignal = sig;
}

bool hasText(const char* value) { return value && *value; }

}  // namespace

void handleStopSignals() {
    // Each handler runs with no other signal masked.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
    }
}

// Fails with kNoDisplay unless SDL_VIDEODRIVER is set or an X11 or Wayland display is named. It
// fails again if SDL, not asked for a driver, still chose offscreen or dummy.
std::unique_ptr<SdlHost> SdlHost::open(std::string& error) {
    // Without a display SDL would fall back to drawing off screen, unseen.
    const bool driverAsked = hasText(std::getenv("SDL_VIDEODRIVER"));
    if (!driverAsked && !hasText(std::getenv("DISPLAY")) && !hasText(std::getenv("WAYLAND_DISPLAY"))) {
        error = kNoDisplay;
        return nullptr;
    }
    // SDL installs no signal handlers, so the ones set by handleStopSignals stay in force.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the program handles SIGINT, SIGTERM and SIGHUP
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        error = kNoDisplay;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();  // from here on its destructor calls SDL_Quit

    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // The window starts at the largest whole multiple of 640 x 480 that fits the usable area,
        // keeping 64 pixels of height spare. A 1920 x 1040 area gives min(3, 2) = 2, a 1280 x 960
        // window.
        const int room = std::min(usable.w / kDefaultWidth, (usable.h - 64) / kDefaultHeight);
        scale = std::max(1, room);
    }
    impl->window = SDL_CreateWindow("VELK.SD", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth * scale,
                                    kDefaultHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The window's own surface, in plain memory (not through a GL texture):
    // a change is sent as the rectangle it covers.
    SDL_Surface* surface = impl->window ? SDL_GetWindowSurface(impl->window) : nullptr;
    // Returning here destroys impl, which destroys any window and quits SDL.
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(impl->window);
    SDL_ShowCursor(SDL_DISABLE);
    // Typed characters then arrive as SDL_TEXTINPUT and go through onText.
    SDL_StartTextInput();
    return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

void SdlHost::attach(const FrameSource* display, InputSink* input) {
    impl_->display = display;
    impl_->input = input;
    // The new source is drawn in full at the next show.
    impl_->repaint = true;
}

void SdlHost::pump(Poll why) {
    // The signal is turned into an exception here, on the program's thread, never inside the
    // handler.
    if (g_stopSignal) {
        g_stopSignal = 0;
        throw StopSignal{};
    }
    Impl& m = *impl_;
    const auto now = Clock::now();
    const bool keyboard = why == Poll::KeyboardEmpty || why == Poll::KeyboardKey;
    // An idle program's keyboard polls come in runs of kPollsPerWait: only
    // the first of a run looks at the window's events, the last waits for one.
    const bool inRun = why == Poll::KeyboardEmpty && m.emptyPolls >= 2 && m.emptyPolls % kPollsPerWait != 0;
    bool input = false;
    // Keyboard polls read events every time, except inside a run; other polls read them only after
    // kEventInterval.
    if (!inRun && (keyboard || now - m.lastEvents >= kEventInterval)) {
        m.lastEvents = now;
        input = m.pollEvents(now);
    }

    // Busy when the last show found a change or input came recently.
    const bool busy = m.lastChanged || now - m.lastInput < kRecentInput;
    if (now - m.lastPresent >= (busy ? Clock::duration(kBusyFrame) : Clock::duration(kQuietFrame)) || m.repaint)
        m.show(now);

    // Input or a key ends the run of empty polls. An empty poll whose count reaches a multiple of
    // kPollsPerWait (from 2 on) waits up to kIdleWaitMillis, and any event ends the wait early.
    if (input || why == Poll::KeyboardKey) {
        m.emptyPolls = 0;
    } else if (why == Poll::KeyboardEmpty && ++m.emptyPolls >= 2 && m.emptyPolls % kPollsPerWait == 0) {
        SDL_WaitEventTimeout(nullptr, kIdleWaitMillis);
    }

    // A run of clock reads and waits close together is a busy wait.
    if (why == Poll::Clock || why == Poll::Wait) {
        // A new run starts when the last clock read or wait was more than kSpinGap ago; once the
        // run is older than kSpinBeforeSleep, each call sleeps 1 ms.
        if (!m.spinStart || now - m.lastSpin > kSpinGap) m.spinStart = now;
        m.lastSpin = now;
        if (now - *m.spinStart > kSpinBeforeSleep) {
            SDL_Delay(1);
            // The sleep may outlast the gap; the wait is still one busy wait.
            m.lastSpin = Clock::now();
        }
    } else if (keyboard) {
        // A keyboard poll ends any busy-wait run.
        m.spinStart.reset();
    }
}

// Sleeps until the earlier of the wait's end and the next frame due, so it can return early. For a
// 50 ms wait, busy, with the last frame 10 ms ago, the frame is due in about 6.7 ms, and
// duration_cast truncates that to a 6 ms sleep.
void SdlHost::wait(uint64_t micros) {
    Impl& m = *impl_;
    pump(Poll::Wait);
    // Asleep until the wait ends or the next frame is due (input wakes it);
    // the last moments before the end are spun, so the wait ends on time.
    const auto now = Clock::now();
    const bool busy = m.lastChanged || now - m.lastInput < kRecentInput;
    const auto frameDue = m.lastPresent + (busy ? Clock::duration(kBusyFrame) : Clock::duration(kQuietFrame));
    const auto until = std::min(now + std::chrono::microseconds(micros), frameDue);
    const auto sleep = std::chrono::duration_cast<milliseconds>(until - now);
    if (sleep.count() >= 1) {
        SDL_WaitEventTimeout(nullptr, int(sleep.count()));
        // A real sleep ends any busy-wait run.
        m.spinStart.reset();
    } else if (until - now > kSpinTail) {
        // Under a millisecond to go: asleep but for the last moments, which
        // are spun so the wait still ends on time.
        std::this_thread::sleep_for(until - now - kSpinTail);
    }
}

// Returns local time of day in microseconds. The UTC offset from localtime_r is cached for 60
// seconds. It is fetched again once the clock passes that point or has gone back more than a
// minute before the last fetch.
uint64_t SdlHost::microsSinceMidnight() {
    Impl& m = *impl_;
    const auto now = std::chrono::system_clock::now();
    const time_t seconds = std::chrono::system_clock::to_time_t(now);
    if (seconds >= m.offsetValidUntil || seconds < m.offsetValidUntil - 120) {
        struct tm local {};
        localtime_r(&seconds, &local);
        m.utcOffset = local.tm_gmtoff;
        m.offsetValidUntil = seconds + 60;
    }
    const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() +
                           int64_t(m.utcOffset) * 1'000'000;
    const int64_t day = int64_t(kDayMicros);
    // The double modulus keeps the result in 0 to day - 1 even when micros is negative: -1 becomes
    // day - 1.
    return uint64_t(((micros % day) + day) % day);
}

void SdlHost::present() {
    // What changed goes to the window now; the rest is there already.
    impl_->show(Clock::now());
}

std::string SdlHost::clipboard() {
    char* text = SDL_GetClipboardText();
    // A null result from SDL gives an empty string; otherwise SDL's copy is freed after copying.
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

// Copied into a std::string so SDL gets a NUL-terminated string.
bool SdlHost::setClipboard(std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; }

void SdlHost::speaker(unsigned hz) {
    // The device is opened only at the first nonzero tone; if that fails the frequency is still
    // stored and nothing plays.
    if (hz != 0 && !impl_->audioTried) impl_->openAudio();
    impl_->tone.hz.store(hz, std::memory_order_relaxed);
}

bool SdlHost::audioOpen() const { return impl_->audio != 0; }

}  // namespace host
