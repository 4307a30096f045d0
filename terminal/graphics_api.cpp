// The callable graphics functions: thin layers over the driver operations.
#include <algorithm>
#include <cstdlib>

#include "terminal/fontfiles.h"
#include "terminal/graphics_terminal.h"

namespace terminal {

void GraphicsTerminal::VESABOX(uint16_t nTop, uint16_t nLeft, uint16_t nBottom, uint16_t nRight, uint8_t nColour) {
    primitives_.vline(nLeft, nTop, nBottom, nColour);
    primitives_.vline(nRight, nTop, nBottom, nColour);
    primitives_.hline(nTop, nLeft, nRight, nColour);
    primitives_.hline(nBottom, nLeft, nRight, nColour);
}

void GraphicsTerminal::VESALINE(uint16_t nYFrom, uint16_t nXFrom, uint16_t nYTo, uint16_t nXTo, uint8_t nColour) {
    if (nYFrom == nYTo)
        primitives_.hline(nYFrom, nXFrom, nXTo, nColour);
    else if (nXFrom == nXTo)
        primitives_.vline(nXFrom, nYFrom, nYTo, nColour);
    else
        primitives_.line(nYFrom, nXFrom, nYTo, nXTo, nColour);
}

void GraphicsTerminal::VESASETARE(uint16_t nTop, uint16_t nLeft, uint16_t nBottom, uint16_t nRight, uint8_t nColour) {
    primitives_.fillRect(nTop, nLeft, nBottom, nRight, nColour);
}

void GraphicsTerminal::VESAWRITEA(uint16_t nY, uint16_t nX, std::string_view cString, uint8_t nFg, uint8_t nBg,
                                  std::optional<int> nFont, int nCellWidth, int nYScale, int nXScale) {
    int remembered = text_.currentFont();
    if (nFont) text_.selectFont(*nFont);
    text_.renderText(nY, nX, cString, nFg, nBg, nCellWidth, nYScale, nXScale);
    // The cursor follows the text as passed (cell width before its minimum);
    // only the low bytes are kept.
    long double right = nX + (long double)cString.size() * nCellWidth * nXScale;
    long long col = std::abs(right) < 9e18L ? (long long)(right / 8) : 0;
    setCursorPos(int((nY / 16 + (long long)nYScale - 1) & 0xFF), int(col & 0xFF));
    text_.selectFont(remembered);
}

int GraphicsTerminal::VESASETFON(std::optional<int> nFont) {
    int old = text_.currentFont();
    if (nFont) text_.selectFont(*nFont);
    return old;
}

int GraphicsTerminal::VESALOADFO(std::string_view cFile) {
    std::optional<std::string> found = findFontFile(cFile);
    int result = loadFontFile(rm_.dos(), text_, found ? *found : cFile);
    // A short or unreadable file of that name in the current directory: the
    // shipped copy instead.
    if (result != 0 && found && *found == cFile) {
        if (std::optional<std::string> shipped = shippedFontFile(rm_.dos(), options_.fontDirectory, cFile))
            result = loadFontFile(rm_.dos(), text_, *shipped);
    }
    return result;
}

std::optional<std::string> GraphicsTerminal::findFontFile(std::string_view cFile) {
    return terminal::findFontFile(rm_.dos(), options_.fontDirectory, cFile);
}

void GraphicsTerminal::VESASHOWIC(uint16_t nY, uint16_t nX, std::string_view cFile) {
    showFicIcon(rm_.dos(), primitives_, display_, nY, nX, cFile);
}

void GraphicsTerminal::SHOWICO(std::string_view cFile, uint16_t nY, uint16_t nX) {
    showWindowsIcon(rm_.dos(), primitives_, cFile, nY, nX);
}

// --- framed boxes ---------------------------------------------------------------

GraphicsTerminal::BoxState GraphicsTerminal::boxSetUp(const BoxArgs& box) {
    BoxState state{context_.setCursorShape(0), context_.setColour()};
    if (box.cColour) context_.setColour(*box.cColour);
    return state;
}

void GraphicsTerminal::boxFinish(const BoxArgs& box, int top, int left, int right, const BoxState& state) {
    if (!box.cTitle.empty()) {
        long long length = (long long)box.cTitle.size();
        setCursorPos(top, int(((long long)left + ((long long)right - left + 1 - length) / 2 - 1) & 0xFF));
        writeAtCursor(" " + box.cTitle + " ");
    }
    context_.setCursorShape(state.shape);
    context_.setColour(state.colour);
}

void GraphicsTerminal::OTHERBOX(const BoxArgs& box, int, int, std::optional<int>) {
    int top = box.nTop.value_or(0), left = box.nLeft.value_or(0);
    int bottom = box.nBottom.value_or(display_.maxRow), right = box.nRight.value_or(display_.maxCol);
    BoxState state = boxSetUp(box);
    drawBox(top, left, bottom, right, box.cFrame);
    boxFinish(box, top, left, right, state);
}

void GraphicsTerminal::EXPLODEBOX(const BoxArgs& box, bool lExplode) {
    int top = box.nTop.value_or(0), left = box.nLeft.value_or(0);
    int bottom = box.nBottom.value_or(display_.maxRow), right = box.nRight.value_or(display_.maxCol);
    BoxState state = boxSetUp(box);
    if (lExplode) {
        int t = int(top + ((long long)bottom - top) / 2), l = int(left + ((long long)right - left) / 2);
        int b = t, r = l;
        while (t > top || l > left || b < bottom || r < right) {
            t = t > top ? t - 1 : top;
            l = l > left ? l - 1 : left;
            b = b < bottom ? b + 1 : bottom;
            r = r < right ? r + 1 : right;
            drawBox(t, l, b, r, box.cFrame);
        }
    }
    drawBox(top, left, bottom, right, box.cFrame);
    boxFinish(box, top, left, right, state);
}

// --- modes, display start, palette ------------------------------------------------

uint16_t GraphicsTerminal::GTMODE(std::optional<uint16_t> nMode, bool lKeep) {
    uint16_t old = video_.getVideoMode();
    if (nMode) video_.setVideoMode(*nMode, lKeep ? Video::Memory::Keep : Video::Memory::Clear);
    return old;
}

void GraphicsTerminal::GTSTART(uint16_t nLine, uint16_t nPixel) {
    if (!display_.planarMode) video_.setDisplayStart(nPixel, nLine);
}

uint8_t GraphicsTerminal::GTFLASH(std::optional<uint8_t> nLoops) {
    uint8_t old = flashLoops_;
    if (nLoops) flashLoops_ = *nLoops;
    return old;
}

namespace {
std::span<const uint8_t> bytesOf(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
}  // namespace

void GraphicsTerminal::SETPALETTE(std::string_view cData, uint16_t nStart, uint16_t nCount) {
    primitives_.setPaletteBlock(bytesOf(cData), nStart, nCount);
}

std::string GraphicsTerminal::GETPALETTE(uint16_t nStart, uint16_t nCount) {
    std::string data(size_t(nCount) * 3, '\0');
    if (!data.empty())
        primitives_.getPaletteBlock({reinterpret_cast<uint8_t*>(data.data()), data.size()}, nStart, nCount);
    return data;
}

std::string GraphicsTerminal::PALETTESTR() { return GETPALETTE(0, 256); }

void GraphicsTerminal::SETDAC(std::string_view cData) {
    primitives_.setPaletteBlock(bytesOf(cData), 0, uint16_t(cData.size() / 3));
}

std::string GraphicsTerminal::DACSCALE(std::string_view cData) {
    std::string out(cData);
    for (char& c : out) c = char(uint8_t(c) >> 2);
    return out;
}

uint8_t GraphicsTerminal::READDOT(uint16_t nY, uint16_t nX) {
    pc::Registers r;
    r.ax = 0x0D00;
    r.bx = 0;
    r.cx = nX;
    r.dx = nY;
    r = rm_.realModeInterrupt(0x10, r);
    return r.al();
}

void GraphicsTerminal::SMOOTHSCRL(uint16_t nX, uint16_t nY) {
    uint16_t start = uint16_t(nY * 80 + nX / 4);
    uint8_t panning = uint8_t((nX % 4) * 2);
    uint16_t status = uint16_t(rm_.realModePointer(0, 0x0040, 0x100).read16(0x63) + 6);
    using pc::vga::InputStatus1;
    timing_.waitStatus(status, InputStatus1::kDisplayDisabled, InputStatus1::kDisplayDisabled);
    // Index and value in one word: the start address a byte at a time.
    timing_.outWord(pc::vga::kCrtcIndex, uint16_t(pc::vga::CrtcStartLow::index | uint8_t(start) << 8));
    timing_.outWord(pc::vga::kCrtcIndex, uint16_t(pc::vga::CrtcStartHigh::index | uint8_t(start >> 8) << 8));
    {
        InterruptsOff off(machine_);
        (void)timing_.inByte(status);  // resets the attribute controller's flip-flop
        timing_.outByte(pc::vga::kAttributePort, pc::vga::kAttrPaletteSource | pc::vga::AttrPanning::index);
        timing_.outByte(pc::vga::kAttributePort, panning);
    }
    timing_.waitStatus(status, InputStatus1::kVerticalRetrace, InputStatus1::kVerticalRetrace);
}

}  // namespace terminal
