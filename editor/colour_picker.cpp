#include "editor/colour_picker.h"

#include <algorithm>

#include "editor/editor.h"
#include "editor/mouse.h"
#include "editor/saved_area.h"
#include "library/widgets.h"
#include "platform/colour.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/strings.h"

namespace editor {
namespace {

constexpr std::string_view kFrameColour = "W+/B";
constexpr std::string_view kTitle = "Colors: foreground / background";
constexpr int kPairRow = kPickerBottom - 1;

std::string pairName(int fg, int bg) { return platform::formatColourPair({uint8_t(fg), uint8_t(bg), false}); }

void drawCell(platform::Screen& s, int fg, int bg, bool highlighted) {
    const std::string text = highlighted ? "[x]" : " x ";
    s.say(kPickerGridTop + bg, kPickerGridLeft + 3 * fg, text, pairName(fg, bg));
}

void showPair(platform::Screen& s, int fg, int bg) {
    std::string line = "Enter: " + pairName(fg, bg) + "  Esc: keep the colour";
    line.resize(size_t(kPickerRight - kPickerGridLeft - 1), ' ');
    s.say(kPairRow, kPickerGridLeft, line, kFrameColour);
}

}  // namespace

std::string withFirstPair(std::string_view colours, platform::CellColours pair) {
    const std::string trimmed = platform::alltrim(colours);
    const size_t comma = trimmed.find(',');
    const std::string rest = comma == std::string::npos ? std::string() : trimmed.substr(comma);
    return platform::formatColourPair(pair) + rest;
}

std::optional<std::string> pickColour(Editor& ed, std::string_view colours) {
    platform::CellColours start{7, 0, false};
    const std::string trimmed = platform::alltrim(colours);
    if (auto pair = platform::parseColourPair(trimmed.substr(0, trimmed.find(',')))) start = *pair;
    int fg = start.fg & 15, bg = start.bg & 15;

    SavedArea saved(ed, kPickerTop, kPickerLeft, kPickerBottom, kPickerRight);
    WaitingFor waiting(ed, kTitle);
    platform::Screen& s = ed.screen();
    s.setcursor(0);
    ed.PUSHMSG("Arrows: move  Enter, click: choose  Esc: keep the colour");
    library::GTWINBOX(ed.lib(), kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, kFrameColour, kTitle);
    for (int b = 0; b < 16; ++b)
        for (int f = 0; f < 16; ++f) drawCell(s, f, b, f == fg && b == bg);
    showPair(s, fg, bg);

    std::optional<std::string> chosen;
    for (bool open = true; open;) {
        const int key = ed.OWNINKEY(0);
        int newFg = fg, newBg = bg;
        switch (key) {
        case platform::kLeft: newFg = std::max(0, fg - 1); break;
        case platform::kRight: newFg = std::min(15, fg + 1); break;
        case platform::kUp: newBg = std::max(0, bg - 1); break;
        case platform::kDown: newBg = std::min(15, bg + 1); break;
        case platform::kHome: newFg = 0; break;
        case platform::kEnd: newFg = 15; break;
        case platform::kPgUp: newBg = 0; break;
        case platform::kPgDn: newBg = 15; break;
        case platform::kEnter:
            chosen = withFirstPair(colours, {uint8_t(fg), uint8_t(bg), false});
            open = false;
            break;
        case platform::kEsc: open = false; break;
        case platform::kMouseLeftDown: {
            const Pointer p = readPointer(ed);
            const int row = p.y / 16 - kPickerGridTop, col = p.x / 8 - kPickerGridLeft;
            if (row >= 0 && row < 16 && col >= 0 && col < 48) {
                chosen = withFirstPair(colours, {uint8_t(col / 3), uint8_t(row), false});
                open = false;
            }
            break;
        }
        default: break;
        }
        if (open && (newFg != fg || newBg != bg)) {
            drawCell(s, fg, bg, false);
            fg = newFg;
            bg = newBg;
            drawCell(s, fg, bg, true);
            showPair(s, fg, bg);
        }
    }
    ed.POPMSG();
    return chosen;
}

}  // namespace editor
