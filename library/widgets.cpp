#include "library/widgets.h"

#include <cstdint>

#include "library/library.h"

namespace library {
namespace {

// Palette indexes of the frames.
enum : uint8_t {
    kBlack = 0,
    kBlue = 1,
    kCyan = 3,
    kLightGrey = 7,
    kDarkGrey = 8,
    kWhite = 15,
};

// The ROM 8 x 8 font slot, for titles and labels.
constexpr int kLabelFont = 1;

// Hides the mouse cursor for a drawing call, keeping its visibility.
class MouseRule {
public:
    explicit MouseRule(terminal::GraphicsTerminal& gt) : gt_(gt), visible_(gt.MOUSECURSO(false)) {}
    ~MouseRule() { gt_.MOUSECURSO(visible_); }
    MouseRule(const MouseRule&) = delete;
    MouseRule& operator=(const MouseRule&) = delete;

private:
    terminal::GraphicsTerminal& gt_;
    bool visible_;
};

// Pixel coordinates go to the primitives as their 16-bit arguments.
uint16_t px(long long v) { return uint16_t(v); }
uint8_t colour(int c) { return uint8_t(c); }

void outline(terminal::GraphicsTerminal& gt, long long t, long long l, long long b, long long r, int c) {
    gt.VESABOX(px(t), px(l), px(b), px(r), colour(c));
}
void fill(terminal::GraphicsTerminal& gt, long long t, long long l, long long b, long long r, int c) {
    gt.VESASETARE(px(t), px(l), px(b), px(r), colour(c));
}
void line(terminal::GraphicsTerminal& gt, long long y1, long long x1, long long y2, long long x2, int c) {
    gt.VESALINE(px(y1), px(x1), px(y2), px(x2), colour(c));
}

}  // namespace

void GTBOX(Library& lib, int nTop, int nLeft, int nBottom, int nRight, std::string_view cColor) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    MouseRule hidden(gt);
    platform::Screen& screen = lib.screen();
    std::string old = screen.setcolor(cColor);
    screen.scroll(nTop, nLeft, nBottom, nRight, 0);
    screen.setcolor(old);

    const long long t = 16LL * nTop, l = 8LL * nLeft, b = 16LL * (nBottom + 1LL) - 1, r = 8LL * (nRight + 1LL) - 1;
    outline(gt, t, l, b, r, kLightGrey);
    outline(gt, t + 1, l + 1, b - 1, r - 1, kWhite);
    outline(gt, t + 2, l + 2, b - 2, r - 2, kWhite);
    outline(gt, t + 3, l + 3, b - 3, r - 3, kLightGrey);
    outline(gt, t + 4, l + 4, b - 4, r - 4, kBlack);
}

void GTWINBOX(Library& lib, int nTop, int nLeft, int nBottom, int nRight, std::string_view cColor,
              std::string_view cTitle) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    MouseRule hidden(gt);
    GTBOX(lib, nTop, nLeft, nBottom, nRight, cColor);

    const long long y1 = 16LL * nTop + 5, y2 = 16LL * (nTop + 1LL), x1 = 8LL * nLeft + 5, x2 = 8LL * nRight + 2;
    fill(gt, y1, x1 + 12, y2, x2, kBlue);                     // title bar
    fill(gt, y1, x1, y2, x1 + 11, kWhite);                    // control box
    outline(gt, y1 + 5, x1 + 3, y2 - 4, x1 + 10, kDarkGrey);  // shadow of the control bar
    outline(gt, y1 + 4, x1 + 2, y2 - 5, x1 + 9, kBlack);      // control bar
    fill(gt, y1 + 5, x1 + 3, y2 - 6, x1 + 8, kWhite);         // inside of the control bar
    line(gt, y2, x1, y2, x2, kBlack);                         // under the title bar
    line(gt, y1 - 1, x1 + 13, y1 - 1, x2, kCyan);             // highlight above
    line(gt, y1 - 1, x1 + 13, y2 - 1, x1 + 13, kCyan);        // highlight at the left

    // Centred on the middle column in half cells: (left + (right - left) / 2 - length / 2) * 8.
    const long long x = 8LL * nLeft + 4LL * ((long long)nRight - nLeft) - 4LL * (long long)cTitle.size();
    gt.VESAWRITEA(px(y1 + 2), px(x), cTitle, kWhite, kBlue, kLabelFont);
}

Button DRAWBUTTOM(Library& lib, int nRow, int nCol, std::string_view cLabel, std::optional<bool> lUp) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    const long long y = 16LL * nRow, x = 8LL * nCol, w = 8LL * ((long long)cLabel.size() + 2);
    {
        MouseRule hidden(gt);
        outline(gt, y, x, y + 15, x + w + 7, kBlack);
        fill(gt, y + 1, x + 1, y + 14, x + w + 6, kWhite);
        if (lUp.value_or(true)) {
            fill(gt, y + 13, x + 2, y + 13, x + w + 6, kLightGrey);
            fill(gt, y + 14, x + 1, y + 14, x + w + 6, kLightGrey);
            fill(gt, y + 2, x + w + 5, y + 13, x + w + 5, kLightGrey);
            fill(gt, y + 1, x + w + 6, y + 14, x + w + 6, kLightGrey);
            gt.VESAWRITEA(px(y + 4), px(x + 10), cLabel, kBlack, kWhite, kLabelFont);
        } else {
            fill(gt, y + 1, x + 1, y + 1, x + w + 6, kLightGrey);
            fill(gt, y + 1, x + 1, y + 14, x + 1, kLightGrey);
            gt.VESAWRITEA(px(y + 6), px(x + 12), cLabel, kBlack, kWhite, kLabelFont);
        }
    }
    return Button{nRow, nCol, std::string(cLabel)};
}

void PUSHBUTTOM(Library& lib, const Button& aButton) {
    DRAWBUTTOM(lib, aButton.nRow, aButton.nCol, aButton.cLabel, false);
    lib.runtime().keyboard().inkey(0.2);
    DRAWBUTTOM(lib, aButton.nRow, aButton.nCol, aButton.cLabel, true);
}

void DRAWICON(Library& lib, const Icon& aIcon, std::optional<bool> lUp) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    MouseRule hidden(gt);
    const bool up = lUp.value_or(true);
    const long long y = aIcon.nY, x = aIcon.nX, o = up ? 0 : 1;
    const int e = up ? kDarkGrey : kLightGrey;
    fill(gt, y - 2, x - 2, y - 1, x + 33, kLightGrey);  // band above
    line(gt, y - 1, x + 32, y + 33, x + 32, e);         // right edge
    line(gt, y - 2, x + 33, y + 33, x + 33, kDarkGrey);
    fill(gt, y - 2, x - 2, y + 33, x - 1, kLightGrey);  // band at the left
    line(gt, y + 32, x - 1, y + 32, x + 32, e);         // bottom edge
    line(gt, y + 33, x - 2, y + 33, x + 33, kDarkGrey);
    gt.VESASHOWIC(px(y + o), px(x + o), aIcon.cFile);
}

void DRAWBAR(Library& lib, int nBaseY, int nLeftX, int nHeight, int nWidth, int nDepth, int nFrontColour,
             int nSideColour) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    MouseRule hidden(gt);
    const long long base = nBaseY, left = nLeftX, height = nHeight, width = nWidth;
    for (long long i = 1; i <= width + 1; ++i) line(gt, base, left + i, base - height, left + i, nFrontColour);
    for (long long i = 1; i <= nDepth; ++i) {
        line(gt, base - i, left + width + i, base - height - i, left + width + i, nSideColour);
        line(gt, base - height - i, left + i, base - height - i, left + width + i, nSideColour);
    }
}

void USERBOX(Library& lib, int nRow, int nCol, int nWidth, int nTopLeftColour, int nBottomRightColour) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    MouseRule hidden(gt);
    const long long y = 16LL * nRow, x = 8LL * nCol, xe = x + 8LL * nWidth - 1;
    line(gt, y, x, y + 15, x, nTopLeftColour);
    line(gt, y, xe, y + 15, xe, nBottomRightColour);
    line(gt, y + 15, x, y + 15, xe, nBottomRightColour);
    line(gt, y, x, y, xe, nTopLeftColour);
}

std::optional<int> SEARCHMODE(Library& lib) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    constexpr struct {
        uint16_t mode;
        int result;
    } kModes[] = {{terminal::kVbe1024x768, 3},
                  {terminal::kVbe800x600, 2},
                  {terminal::kVbe640x480, 1},
                  {terminal::kVbe640x400, 0}};
    for (const auto& m : kModes) {
        gt.VESAMODE(m.mode);
        if (gt.VESAMODE() == m.mode) return m.result;
    }
    return std::nullopt;
}

}  // namespace library
