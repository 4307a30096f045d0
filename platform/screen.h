// The run time's screen layer: colour setting, cursor shape, positioned
// output, boxes and scrolling, all reaching the installed terminal. Output is
// cut at the screen's edges, so no text is handed to the terminal past them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/colour.h"
#include "platform/terminal.h"

namespace platform {

class Screen {
public:
    // `fallback` takes the output while no other terminal is installed.
    explicit Screen(Terminal& fallback) : fallback_(fallback), terminal_(&fallback) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void install(Terminal& terminal) { terminal_ = &terminal; }
    void uninstall() { terminal_ = &fallback_; }
    Terminal& terminal() const { return *terminal_; }

    // SETCOLOR: the setting as a string; with a spec, sets it and still
    // returns the previous setting.
    std::string setcolor(std::optional<std::string_view> spec = std::nullopt);
    // One pair of the current setting (kColourStandard ...).
    CellColours colour(int index = kColourStandard) const { return setting_.pair(index); }
    // SETCURSOR: 0 none, 1 underline, 2 lower half, 3 full, 4 upper half.
    // Returns the previous shape; a negative shape changes nothing.
    int setcursor(std::optional<int> shape = std::nullopt);
    int cursorShape() const { return cursorShape_; }
    // SETBLINK: returns the previous setting.
    bool setblink(std::optional<bool> on = std::nullopt);
    // The colours the terminal writes with now (the blink setting applied).
    CellColours outputColours() const;

    int maxrow() const { return terminal_->maxRow(); }
    int maxcol() const { return terminal_->maxCol(); }
    int row() const;
    int col() const;

    // DEVPOS / SETPOS.
    void devpos(int row, int col);
    // DEVOUT at the cursor, in the standard colour or the first pair of `colour`.
    void devout(std::string_view text, std::optional<std::string_view> colour = std::nullopt);
    // @ row, col SAY text [COLOR colour].
    void say(int row, int col, std::string_view text, std::optional<std::string_view> colour = std::nullopt);
    // A positioned write in given colours (the form system's fields and lists).
    void write(int row, int col, std::string_view text, CellColours colours);

    // DISPBOX with a frame string (nine bytes; shorter ones are padded with
    // blanks) or a frame number (2 double, any other single).
    void dispbox(int top, int left, int bottom, int right, std::optional<std::string_view> frame = std::nullopt,
                 std::optional<std::string_view> colour = std::nullopt);
    void dispbox(int top, int left, int bottom, int right, int frame,
                 std::optional<std::string_view> colour = std::nullopt);
    // SCROLL: the whole screen by default; lines > 0 up, < 0 down, 0 (or at
    // least the height) clears. Vacated cells take the standard colour.
    void scroll(std::optional<int> top = std::nullopt, std::optional<int> left = std::nullopt,
                std::optional<int> bottom = std::nullopt, std::optional<int> right = std::nullopt, int lines = 0);
    // CLS: clears the screen and puts the cursor at (0, 0).
    void cls();

private:
    // Runs `draw` with the terminal writing in `colours`.
    template <class Draw>
    void withColours(std::optional<CellColours> colours, Draw draw);
    void writeClipped(int row, int col, std::string_view text);

    Terminal& fallback_;
    Terminal* terminal_;
    ColourSetting setting_;
    std::optional<CellColours> override_;
    int cursorShape_ = 1;
    bool blink_ = true;
};

}  // namespace platform
