// The graphics terminal: the run time's character screen drawn in a VGA or
// VBE graphics mode, with pixel drawing, screen regions, a software mouse
// cursor, fonts and icons for the application.
//
// One GraphicsTerminal owns all of the terminal's state (display, terminal,
// mouse and timing state) for one run on one modelled PC. The typed functions
// below carry the names the application calls; terminal/callables.h calls
// them by name with the run time's values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "pc/vga_registers.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "terminal/cells.h"
#include "terminal/display.h"
#include "terminal/mouse.h"
#include "terminal/primitives.h"
#include "terminal/realmode.h"
#include "terminal/regions.h"
#include "terminal/timing.h"
#include "terminal/video.h"

namespace terminal {

struct TerminalOptions {
    // Where the fatal start-up messages are printed besides the screen.
    std::ostream* errors = nullptr;  // null: standard error
    // How GTINSTALL puts the terminal into the run time's screen layer, and
    // GTCLOSE takes it out again (with null).
    std::function<void(platform::Terminal*)> install;
    // The host directory of the font files shipped with the program, where
    // VESALOADFO looks for a font not in the current directory (empty: none).
    std::string fontDirectory;
};

// Options whose GTINSTALL puts the terminal into the run time's screen layer
// (and GTCLOSE takes it out again).
TerminalOptions installInto(platform::Screen& screen);

// GTINIT's modes: 0..3 banked VBE modes, 4 planar VGA.
inline constexpr int kPlanarInitMode = 4;
// Exit statuses of the fatal start-up messages (-1 and -2 as the system sees them).
inline constexpr int kExitNoSupport = 255;
inline constexpr int kExitNoVesa = 254;

class GraphicsTerminal : public platform::Terminal {
public:
    GraphicsTerminal(pc::Machine& machine, platform::TerminalContext& context, TerminalOptions options = {});
    ~GraphicsTerminal() override;
    GraphicsTerminal(const GraphicsTerminal&) = delete;
    GraphicsTerminal& operator=(const GraphicsTerminal&) = delete;

    // --- terminal operations (cells) ----------------------------------------
    int maxRow() const override { return display_.maxRow; }
    int maxCol() const override { return display_.maxCol; }
    void setCursorPos(int row, int col) override;
    void getCursorPos(int& row, int& col) const override;
    void writeAt(int row, int col, std::string_view text) override;
    void writeAtCursor(std::string_view text) override;
    void writeConsole(std::string_view text) override;
    void repeatChar(int row, int col, uint8_t ch, int count) override;
    void scrollRegion(int top, int left, int bottom, int right, int lines) override;
    int regionSaveSize(int top, int left, int bottom, int right) const override;
    std::string saveRegion(int top, int left, int bottom, int right) override;
    void restoreRegion(int top, int left, int bottom, int right, std::string_view saved) override;

    // --- video modes ---------------------------------------------------------
    // Start-up: back-end, VBE check, install, mode set. Ends the program
    // through the context with "Video mode not supported!" (255) or
    // "VESA driver not found!" (254).
    int GTINIT(int nMode);
    void GTINFO(bool lPlanar) { video_.GTINFO(lPlanar); }
    bool ISVESA() { return video_.ISVESA(); }
    uint16_t VESAMODE(std::optional<uint16_t> nMode = std::nullopt) { return video_.VESAMODE(nMode); }
    uint8_t VIDEOMODE(uint16_t nMode = 0) { return video_.VIDEOMODE(nMode); }
    void VINITVIDEO(uint16_t nMode) { video_.VINITVIDEO(nMode); }
    void NOVESAMSG() { video_.NOVESAMSG(); }
    void NOSUPPORT() { video_.NOSUPPORT(); }

    // --- install and close ---------------------------------------------------
    int GTINSTALL();
    void GTCLOSE(std::optional<int> nHandle = std::nullopt);
    bool installed() const { return installed_; }

    // --- text ----------------------------------------------------------------
    void renderText(uint16_t y, uint16_t x, std::string_view text, uint8_t fg, uint8_t bg, int cellWidth = 8,
                    int yScale = 1, int xScale = 1) {
        text_.renderText(y, x, text, fg, bg, cellWidth, yScale, xScale);
    }
    void selectFont(int n) { text_.selectFont(n); }
    int currentFont() const { return text_.currentFont(); }
    void setFlashLoops(uint8_t n) { flashLoops_ = n; }
    uint8_t flashLoops() const { return flashLoops_; }
    // The idle receiver: one flash of the text cursor.
    void flashCursor();
    int idleHandle() const { return idleHandle_; }

    // --- graphics API (pixels, y first) --------------------------------------
    void VESABOX(uint16_t nTop, uint16_t nLeft, uint16_t nBottom, uint16_t nRight, uint8_t nColour);
    void VESALINE(uint16_t nYFrom, uint16_t nXFrom, uint16_t nYTo, uint16_t nXTo, uint8_t nColour);
    void VESASETARE(uint16_t nTop, uint16_t nLeft, uint16_t nBottom, uint16_t nRight, uint8_t nColour);
    void VESAWRITEA(uint16_t nY, uint16_t nX, std::string_view cString, uint8_t nFg, uint8_t nBg,
                    std::optional<int> nFont = std::nullopt, int nCellWidth = 8, int nYScale = 1, int nXScale = 1);
    int VESASETFON(std::optional<int> nFont = std::nullopt);
    // Loads the font file findFontFile names (cFile itself when none); when
    // that is the current directory's and it is short or unreadable, the
    // shipped font of that name.
    int VESALOADFO(std::string_view cFile);
    // The name of the font file to load for cFile: cFile in the current
    // directory, else the shipped font of that name; none when neither exists.
    std::optional<std::string> findFontFile(std::string_view cFile);
    void VESASHOWIC(uint16_t nY, uint16_t nX, std::string_view cFile);
    void SHOWICO(std::string_view cFile, uint16_t nY, uint16_t nX);
    void VESAPIXEL(uint16_t nY, uint16_t nX, uint8_t nColour) { primitives_.putPixel(nY, nX, nColour); }
    uint8_t VESAGETPIX(uint16_t nY, uint16_t nX) { return primitives_.getPixel(nY, nX); }

    // Box arguments shared by OTHERBOX and EXPLODEBOX (cells).
    struct BoxArgs {
        std::optional<int> nTop, nLeft, nBottom, nRight;  // 0, 0, maxRow, maxCol
        std::string cTitle;
        std::string cFrame;
        bool lShadow = false;                // character terminals only
        std::optional<std::string> cColour;  // the current colour when absent
    };
    // nSteps, nDelay and nAttr belong to character terminals' effects.
    void OTHERBOX(const BoxArgs& box, int nSteps = 10, int nDelay = 10, std::optional<int> nAttr = std::nullopt);
    void EXPLODEBOX(const BoxArgs& box, bool lExplode = true);

    uint16_t GTMODE(std::optional<uint16_t> nMode = std::nullopt, bool lKeep = false);
    bool GTISVESA() const { return display_.vesaPresent != 0; }
    std::string GTVESAVER() const { return display_.vesaVersion; }
    std::string GTVESAOEM() const { return display_.vesaOemName.readString(); }
    std::string VESAVERSTR() { return video_.VESAVERSTR(); }
    std::optional<std::string> VESAOEMSTR() { return video_.VESAOEMSTR(); }
    void GTSTART(uint16_t nLine, uint16_t nPixel);
    void VESASTART(uint16_t nPixel, uint16_t nLine) { video_.setDisplayStart(nPixel, nLine); }
    uint8_t GTFLASH(std::optional<uint8_t> nLoops = std::nullopt);
    void SETPALETTE(std::string_view cData, uint16_t nStart, uint16_t nCount);
    std::string GETPALETTE(uint16_t nStart, uint16_t nCount);
    std::string PALETTESTR();
    void SETDAC(std::string_view cData);
    static std::string DACSCALE(std::string_view cData);
    uint8_t READDOT(uint16_t nY, uint16_t nX);
    void ALLPLANES() { timing_.outByte(pc::vga::kSequencerData, pc::vga::SeqMapMask::kPlanes); }
    void SMOOTHSCRL(uint16_t nX, uint16_t nY);
    uint8_t VMODE03() { return VIDEOMODE(0x03); }
    uint8_t VMODE10() { return VIDEOMODE(0x10); }
    uint8_t VMODE12() { return VIDEOMODE(0x12); }
    uint8_t VMODE13() { return VIDEOMODE(0x13); }

    // --- regions, mouse, timing ----------------------------------------------
    std::string SAVESCREEN(std::optional<int> nTop = {}, std::optional<int> nLeft = {}, std::optional<int> nBottom = {},
                           std::optional<int> nRight = {}) {
        return regions_.SAVESCREEN(nTop, nLeft, nBottom, nRight);
    }
    void RESTSCREEN(std::optional<int> nTop = {}, std::optional<int> nLeft = {}, std::optional<int> nBottom = {},
                    std::optional<int> nRight = {}, std::string_view cName = {}, bool lDelete = true) {
        regions_.RESTSCREEN(nTop, nLeft, nBottom, nRight, cName, lDelete);
    }
    int DELSCREEN(std::string_view cName) { return regions_.DELSCREEN(cName); }
    bool ISGTACTIVE() const { return regions_.ISGTACTIVE(); }
    bool MOUSECURSO(std::optional<bool> lShow = std::nullopt) { return mouse_.MOUSECURSO(lShow); }
    bool ISMOUSE() const { return mouse_.ISMOUSE(); }
    int MOUSEBUTTN() const { return mouse_.MOUSEBUTTN(); }
    uint16_t MOUSEX(std::optional<uint16_t> nX = std::nullopt) { return mouse_.MOUSEX(nX); }
    uint16_t MOUSEY(std::optional<uint16_t> nY = std::nullopt) { return mouse_.MOUSEY(nY); }
    void MOUSESHAPE(int nShape) { mouse_.MOUSESHAPE(nShape); }
    bool MOUSEIN(uint16_t nTop, uint16_t nLeft, uint16_t nBottom, uint16_t nRight) const {
        return mouse_.MOUSEIN(nTop, nLeft, nBottom, nRight);
    }
    bool ISSOUND(std::optional<bool> lOn = std::nullopt) { return timing_.ISSOUND(lOn); }
    uint32_t NRANDOM(uint32_t nLimit) { return timing_.NRANDOM(nLimit); }
    void TICKDELAY(int64_t nUnits) { timing_.TICKDELAY(nUnits); }

    // --- parts ---------------------------------------------------------------
    pc::Machine& machine() { return machine_; }
    platform::TerminalContext& context() { return context_; }
    RealMode& realMode() { return rm_; }
    DisplayState& display() { return display_; }
    const DisplayState& display() const { return display_; }
    Timing& timing() { return timing_; }
    Video& video() { return video_; }
    Primitives& primitives() { return primitives_; }
    Mouse& mouse() { return mouse_; }
    Regions& regions() { return regions_; }
    TextRenderer& text() { return text_; }

protected:
    // How a box's inside is filled: the graphics terminal draws a box on a cleared inside.
    static constexpr platform::BoxFill kBoxFill = platform::BoxFill::Clear;
    void paintBox(int top, int left, int bottom, int right, std::string_view frame) override;

private:
    // Text at a cell in the run time's colours; the cursor follows it.
    void writeCells(int row, int col, std::string_view text);
    [[noreturn]] void fatal(std::string_view message, int status);
    struct BoxState {
        int shape;
        std::string colour;
    };
    BoxState boxSetUp(const BoxArgs& box);
    void boxFinish(const BoxArgs& box, int top, int left, int right, const BoxState& state);

    pc::Machine& machine_;
    platform::TerminalContext& context_;
    TerminalOptions options_;

    std::array<uint8_t, kScratchRowSize> scratchRow_{};
    std::array<uint8_t, kUserFontSize> userFont_{};

    RealMode rm_;
    DisplayState display_;
    Timing timing_;
    Video video_;
    Primitives primitives_;
    Mouse mouse_;
    Regions regions_;
    TextRenderer text_;

    // Terminal state.
    uint8_t cursorRow_ = 0, cursorCol_ = 0;
    uint8_t flashLoops_ = 2;
    int idleHandle_ = 0;
    std::set<int> receivers_;  // idle receivers registered by this terminal
    bool installed_ = false;
};

}  // namespace terminal
