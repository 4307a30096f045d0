#include "library/screensaver.h"

#include <algorithm>

#include "library/library.h"

namespace library {
namespace {

constexpr std::string_view kStarColour = "W/N";
// Star pictures by age: small dot, bullet, large bullet.
constexpr char kStarPictures[] = {'\xFA', '\xF9', '\x07'};
constexpr int kSaverWidth = 80;

// The whole screen as the installed terminal saves it. A region file of the
// graphics terminal is removed once it has been read back.
class WholeScreen {
public:
    explicit WholeScreen(Library& lib) : lib_(lib), terminal_(lib.screen().terminal()) {
        saved_ = terminal_.saveRegion(0, 0, terminal_.maxRow(), terminal_.maxCol());
    }
    ~WholeScreen() {
        if (!restored_ && isRegionFile()) lib_.terminal().DELSCREEN(saved_);
    }
    WholeScreen(const WholeScreen&) = delete;
    WholeScreen& operator=(const WholeScreen&) = delete;

    void restore() {
        terminal_.restoreRegion(0, 0, terminal_.maxRow(), terminal_.maxCol(), saved_);
        if (isRegionFile()) lib_.terminal().DELSCREEN(saved_);
        restored_ = true;
    }

private:
    bool isRegionFile() const {
        return &terminal_ == static_cast<platform::Terminal*>(&lib_.terminal()) && !saved_.empty();
    }

    Library& lib_;
    platform::Terminal& terminal_;
    std::string saved_;
    bool restored_ = false;
};

// Marks a saver as running for its scope; false when one already runs.
class SaverRunning {
public:
    explicit SaverRunning(Library& lib) : lib_(lib), first_(!lib.saverRunning()) { lib_.setSaverRunning(true); }
    ~SaverRunning() {
        if (first_) lib_.setSaverRunning(false);
    }
    SaverRunning(const SaverRunning&) = delete;
    SaverRunning& operator=(const SaverRunning&) = delete;

private:
    Library& lib_;
    bool first_;
};

Star spawn(Library& lib, int maxRow, int maxCol) {
    NoZero d = NOZERO(lib, {6, 3}, {10, 5});
    return Star{maxRow / 2.0 + d.nRowOffset, maxCol / 2.0 + d.nColOffset, d.nRowStep, d.nColStep, 0};
}

}  // namespace

void SCREENSAVE(Library& lib, std::optional<std::string_view> cColor, std::optional<std::string_view> cText) {
    SaverRunning running(lib);
    platform::Screen& screen = lib.screen();
    const int shape = screen.setcursor(0);
    const std::string saverColour(cColor.value_or(kSaverColour));
    const std::string colour = screen.setcolor(saverColour);
    WholeScreen whole(lib);
    const int row = screen.row(), col = screen.col();
    const std::string text(cText.value_or(kBannerText));

    screen.cls();
    for (;;) {
        const int line = int(lib.terminal().NRANDOM(uint32_t(std::max(screen.maxrow(), 0))));
        if (MSGSCROLL(lib, line, 0, kSaverWidth, text, saverColour, 1) != false) break;
    }

    screen.setcursor(shape);
    screen.setcolor(colour);
    whole.restore();
    screen.devpos(row, col);
}

void STARS(Library& lib) {
    SaverRunning running(lib);
    platform::Screen& screen = lib.screen();
    WholeScreen whole(lib);
    const std::string colour = screen.setcolor(kStarColour);
    const int shape = screen.setcursor(0);
    const int maxRow = screen.maxrow(), maxCol = screen.maxcol();
    screen.cls();

    std::vector<Star> stars;
    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        stars.push_back(spawn(lib, maxRow, maxCol));
        screen.say(int(stars.back().row), int(stars.back().col), std::string(1, kStarPictures[0]), kStarColour);
    }
    platform::Keyboard& keyboard = lib.runtime().keyboard();
    while (keyboard.inkey(0.01) == 0) {
        for (Star& s : stars) {
            screen.say(int(s.row), int(s.col), " ");
            s.row += s.rowStep;
            s.col += s.colStep;
            ++s.age;
            if (s.row < 0 || s.row > maxRow || s.col < 0 || s.col > maxCol) s = spawn(lib, maxRow, maxCol);
            const int picture = std::max(std::min(s.age / 8, 3), 1);
            screen.say(int(s.row), int(s.col), std::string(1, kStarPictures[picture - 1]), kStarColour);
        }
    }

    screen.setcolor(colour);
    screen.setcursor(shape);
    whole.restore();
}

NoZero NOZERO(Library& lib, std::array<int, 2> aRowRange, std::array<int, 2> aColRange) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    auto random = [&gt](int limit) { return int(gt.NRANDOM(uint32_t(std::max(limit, 0)))); };
    NoZero d;
    do {
        d.nRowStep = random(aRowRange[0]) - aRowRange[1];
        d.nColStep = random(aColRange[0]) - aColRange[1];
    } while (d.nRowStep == 0 && d.nColStep == 0);
    d.nRowOffset = random(4);
    if (d.nRowStep < 0) d.nRowOffset = -d.nRowOffset;
    d.nColOffset = random(8);
    if (d.nColStep < 0) d.nColOffset = -d.nColOffset;
    return d;
}

void VELKDEF(Library& lib, int nEvent) {
    if (nEvent != 0 || lib.saverRunning()) return;
    if (lib.terminal().VIDEOMODE() == terminal::kModeText) SCREENSAVE(lib);
}

}  // namespace library
