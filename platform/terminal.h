// The terminal interface: every character the run time shows goes through
// these operations. The run time owns the interface; a terminal (the
// graphics terminal, or the plain character grid used by unit tests)
// implements it and is installed into the run time's screen layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A colour as the terminal receives it: foreground and background each as a
// colour number 0..15 = blue*1 + green*2 + red*4 + bright*8.
struct CellColours {
    uint8_t fg = 7;
    uint8_t bg = 0;
    // Blinking is on (SETBLINK) and the colour asks for it; bg is then 0..7.
    bool blink = false;
};

class Events;

// What a terminal may ask of the run time while it works. The run time
// implements it; tests may use a small fake.
class TerminalContext {
public:
    virtual ~TerminalContext() = default;
    // The current standard colour.
    virtual CellColours standardColours() const = 0;
    // The cursor shape: 0 none, 1 underline, 2 lower half, 3 full, 4 upper half.
    virtual int cursorShape() const = 0;
    // SETCURSOR: sets the shape, returns the previous one.
    virtual int setCursorShape(int shape) = 0;
    // SETCOLOR: the current colour string; with a value, sets it first and
    // still returns the previous string.
    virtual std::string setColour(std::optional<std::string> spec = std::nullopt) = 0;
    // SETBLINK: false makes background colours 8..15 bright instead of blinking.
    virtual void setBlink(bool blink) = 0;
    // The event dispatcher (the idle receiver registers here).
    virtual Events& events() = 0;
    // Ends the program with an exit status, running the exit procedures.
    [[noreturn]] virtual void quit(int status) = 0;
};

// Frame strings for drawBox: nine code page 437 bytes (corners and edges
// clockwise from the top left, then the fill).
inline constexpr std::string_view kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3\x20";
inline constexpr std::string_view kDoubleFrame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA\x20";

// What a box's inside becomes before its frame is drawn over it.
enum class BoxFill {
    Clear,      // blanks in the standard colours, as the graphics terminal draws a box
    NinthByte,  // the frame's ninth byte in the current colours, as compiled code fills one
};

// Clamps a box's corners to a screen of rows 0..maxRow and columns
// 0..maxCol, a negative corner counting as past the screen. False when the
// box is upside down afterwards.
bool clampBox(int& top, int& left, int& bottom, int& right, int maxRow, int maxCol);

class Terminal {
public:
    virtual ~Terminal() = default;

    virtual int maxRow() const = 0;
    virtual int maxCol() const = 0;

    virtual void setCursorPos(int row, int col) = 0;
    virtual void getCursorPos(int& row, int& col) const = 0;

    // Text is code page 437 bytes; colours come from the context.
    virtual void writeAt(int row, int col, std::string_view text) = 0;
    virtual void writeAtCursor(std::string_view text) = 0;
    virtual void writeConsole(std::string_view text) = 0;  // "\r\n" moves to the next line
    virtual void repeatChar(int row, int col, uint8_t ch, int count) = 0;

    // A box: corners past the screen are clamped to it (a negative one
    // counts as past it), nothing is drawn when it is upside down, and the
    // frame is taken as nine bytes, blank-filled; then the back-end paints it.
    void drawBox(int top, int left, int bottom, int right, std::string_view frame);
    void drawSingleBox(int top, int left, int bottom, int right) { drawBox(top, left, bottom, right, kSingleFrame); }
    void drawDoubleBox(int top, int left, int bottom, int right) { drawBox(top, left, bottom, right, kDoubleFrame); }

    // lines > 0 moves the contents up, < 0 down, 0 clears (background colour).
    virtual void scrollRegion(int top, int left, int bottom, int right, int lines) = 0;

    // Screen save and restore. A saved region is an opaque string that only
    // the same terminal can restore (a character grid keeps the cells, the
    // graphics terminal names a region file).
    virtual int regionSaveSize(int top, int left, int bottom, int right) const = 0;
    virtual std::string saveRegion(int top, int left, int bottom, int right) = 0;
    virtual void restoreRegion(int top, int left, int bottom, int right, std::string_view saved) = 0;

protected:
    // Paints a box that lies on the screen with a frame of exactly nine
    // bytes: its inside (fillBoxInside), then the edges and corners over it.
    virtual void paintBox(int top, int left, int bottom, int right, std::string_view frame) = 0;

    // The inside of a box already clipped to the screen, by the back-end's rule.
    void fillBoxInside(int top, int left, int bottom, int right, BoxFill fill, std::string_view frame) {
        if (fill == BoxFill::Clear) {
            scrollRegion(top, left, bottom, right, 0);
            return;
        }
        for (int r = top; r <= bottom; ++r) repeatChar(r, left, uint8_t(frame[8]), right - left + 1);
    }

    // The edges and corners of a box already clipped to the screen, drawn
    // over its fill: `frame` holds the nine bytes of a frame string.
    void drawFrameEdges(int top, int left, int bottom, int right, std::string_view frame) {
        const auto at = [&](size_t i) { return frame.substr(i, 1); };
        const int width = right - left;
        repeatChar(top, left + 1, uint8_t(frame[1]), width);
        writeAt(top, left, at(0));
        writeAt(top, right, at(2));
        for (int r = top + 1; r < bottom; ++r) {
            writeAt(r, left, at(3));
            writeAt(r, right, at(7));
        }
        repeatChar(bottom, left + 1, uint8_t(frame[5]), width);
        writeAt(bottom, right, at(4));
        writeAt(bottom, left, at(6));
    }
};

}  // namespace platform
