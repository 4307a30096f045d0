// velksd demo-terminal: one screen that shows the graphics terminal at work.
// Text in the three font slots, boxes from frame strings, bevelled frames and
// lines drawn in pixels, a screen region saved, drawn over and restored, the
// editor's pencil, scaled text, the colours and, where the screen has room,
// a row of the library's widgets; then the keys pressed, with
// the flashing text cursor and the mouse cursor, until Esc.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/installed_fonts.h"
#include "library/library.h"
#include "library/widgets.h"
#include "pc/machine.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace app {
namespace {

using terminal::GraphicsTerminal;

// Draws the demonstration on a terminal already opened with GTINIT, then echoes keys. It holds
// references only, to the runtime, terminal, library and the runtime's screen, so all four must
// outlive it. Cell (row, col) maps throughout to pixel (row * 16, col * 8), so each cell is taken
// as 8 x 16 pixels.
class Demo {
public:
    Demo(platform::Runtime& rt, GraphicsTerminal& gt, library::Library& lib)
        : rt_(rt), gt_(gt), lib_(lib), screen_(rt.screen()) {}

    void draw() {
        // Rows up to 22 are laid out the same in every mode, and the rows below depend on last.
        // With 25 rows (last 24) the key line is row 23 and the band is row 24. With 30 rows the
        // widgets also fit, on rows 23 to 27.
        const int last = gt_.maxRow();
        screen_.setcolor("W/B");
        screen_.cls();
        band(0, "GR+/B", " VELK.SD graphics terminal");
        header();
        fontSlots();
        frames();
        bevelledWindow(14, 1, 19, 38, "Window");
        lineFan(14, 41, 19, 78);
        pencil(21, 2);
        screen_.say(21, 4, "the editor's pencil", "W+/B");
        gt_.VESAWRITEA(uint16_t(21 * 16), uint16_t(30 * 8), "Scaled x2", 14, 1, 0, 8, 1, 2);
        colourBar(22);
        // The round trip runs after frames so that the region it saves, rows 7 to 12, holds the
        // three boxes drawn there.
        regionRoundTrip(7, 1, 12, 78);
        if (last >= 29) widgetRow(23);
        // The bottom band is drawn last, over anything that reached the last row.
        band(last, "N/W", " Press keys to see their codes; Esc ends.");
    }

    // Shows each key until Esc; the text cursor flashes while the program waits.
    void keyLoop() {
        // The mouse starts at the middle of the screen, for example 320, 240 on a 640 x 480
        // display.
        gt_.MOUSEX(uint16_t(gt_.display().screenWidth / 2));
        gt_.MOUSEY(uint16_t(gt_.display().screenHeight / 2));
        gt_.MOUSECURSO(true);
        screen_.setcursor(1);
        // Showing 0 first puts the Last key line and the cursor in place before any key arrives.
        showKey(0);
        for (;;) {
            int key = rt_.keyboard().inkey(0.0);
            // Esc leaves the loop without being shown, and the mouse cursor is then hidden again.
            if (key == platform::kEsc) break;
            showKey(key);
        }
        gt_.MOUSECURSO(false);
    }

private:
    // The library's widgets on rows top..top + 4: a window with a button up
    // and one pressed, three bars and a field border.
    void widgetRow(int top) {
        library::GTWINBOX(lib_, top, 1, top + 4, 26, "N/W", "Widgets");
        library::DRAWBUTTOM(lib_, top + 2, 3, "OK");
        library::DRAWBUTTOM(lib_, top + 2, 10, "Cancel", false);
        // base is a pixel row 12 lines into the window's bottom cell row, 444 for top 23. The
        // three bars stand 28 pixels apart, at x 240, 268 and 296.
        const int base = (top + 4) * 16 + 12;
        const int bars[][3] = {{20, 9, 1}, {40, 10, 2}, {58, 12, 4}};
        for (int i = 0; i < 3; ++i)
            library::DRAWBAR(lib_, base, 30 * 8 + i * 28, bars[i][0], 14, 6, bars[i][1], bars[i][2]);
        screen_.say(top + 1, 44, "a field border:", "W/B");
        screen_.say(top + 2, 44, " input field        ", "N/W");
        library::USERBOX(lib_, top + 2, 44, 20, 8, 15);
    }

    void band(int row, const char* colour, const std::string& text) {
        // setcolor returns the colour it replaces, which is put back at the end so later output
        // keeps its own colour. The zero-line scroll over the whole row, out to maxCol, runs under
        // the band's colour before the text is written.
        std::string old = screen_.setcolor(colour);
        screen_.scroll(row, 0, row, gt_.maxCol(), 0);
        screen_.say(row, 0, text);
        screen_.setcolor(old);
    }

    void header() {
        const terminal::DisplayState& d = gt_.display();
        char line[120];
        // snprintf keeps the line within the 120-byte buffer. Cells are counted as maxCol + 1 by
        // maxRow + 1, so a last column of 79 and a last row of 29 give "80 x 30 cells".
        std::snprintf(line, sizeof line, "%d x %d pixels, %d x %d cells, %s", d.screenWidth, d.screenHeight,
                      gt_.maxCol() + 1, gt_.maxRow() + 1,
                      d.planarMode ? "planar VGA, 16 colours" : "banked VBE, 256 colours");
        screen_.say(1, 1, line, "W+/B");
        // The VBE version is shown only in banked mode, at column 60.
        if (!d.planarMode) screen_.say(1, 60, "VBE " + gt_.GTVESAVER(), "W/B");
    }

    // Slots 0 and 1, then slot 2 with each font file shipped with the program.
    void fontSlots() {
        const char* sample = "The quick brown fox jumps over the lazy dog 0123456789";
        const std::array<std::string, 2> names = {"Slot 0, BIOS 8x16: ", "Slot 1, ROM 8x8:   "};
        for (int slot = 0; slot < 2; ++slot) {
            // Each label is written in slot 0 so that both sample lines start aligned at column
            // 21; the sample then uses the slot being shown.
            gt_.VESASETFON(0);
            screen_.say(3 + slot, 1, names[size_t(slot)], "GR+/B");
            gt_.VESASETFON(slot);
            screen_.say(3 + slot, 21, sample, "W+/B");
        }
        gt_.VESASETFON(0);
        screen_.say(5, 1, "Slot 2, font files:", "GR+/B");
        const std::array<std::pair<const char*, const char*>, 3> files = {{{"courier.fon", "Courier quick fox"},
                                                                           {"antique.fon", "Antique lazy dog"},
                                                                           {"roman.fon", "Roman jumps 0123"}}};
        for (size_t i = 0; i < files.size(); ++i) {
            const int col = 21 + 19 * int(i);
            // A nonzero result means the file did not load: its name with a question mark, in red,
            // takes its place, and slot 2 is not selected. Columns step by 19 from 21: 21, 40 and
            // 59.
            if (gt_.VESALOADFO(files[i].first) != 0) {
                screen_.say(5, col, std::string(files[i].first) + "?", "R+/B");
                continue;
            }
            gt_.VESASETFON(2);
            screen_.say(5, col, files[i].second, "W+/B");
            // Slot 0 is restored after each sample, so everything drawn afterwards is in slot 0.
            gt_.VESASETFON(0);
        }
    }

    void frames() {
        screen_.dispbox(7, 1, 12, 25, std::string(platform::kSingleFrame), "W+/B");
        screen_.say(9, 3, "single frame", "W/B");
        screen_.dispbox(7, 27, 12, 51, std::string(platform::kDoubleFrame), "GR+/B");
        screen_.say(9, 29, "double frame", "W/B");
        screen_.dispbox(7, 53, 12, 78, std::string("+-+|+-+| "), "BG+/B");
        screen_.say(9, 55, "frame \"+-+|+-+| \"", "W/B");
        screen_.say(10, 3, "\xDA\xC4\xBF\xB3\xD9\xC0 \xC9\xCD\xBB\xBA\xBC\xC8 \xB0\xB1\xB2\xDB", "W/B");
    }

    // A window with a light top and left and a dark bottom and right edge,
    // a title bar and two buttons, raised and pressed.
    void bevelledWindow(int top, int left, int bottom, int right, const std::string& title) {
        std::string old = screen_.setcolor("N/W");
        screen_.scroll(top, left, bottom, right, 0);
        screen_.setcolor(old);
        // Cell rectangles become pixel rectangles that include the last pixel of the bottom row
        // and of the right column: rows 14 to 19 and columns 1 to 38 give t 224, l 8, b 319 and r
        // 311.
        const int t = top * 16, l = left * 8, b = (bottom + 1) * 16 - 1, r = (right + 1) * 8 - 1;
        bevel(t, l, b, r, 15, 8, 3);
        // The title bar is a filled band from 4 pixels inside the edge down to pixel 15 of the
        // first cell row.
        gt_.VESASETARE(uint16_t(t + 4), uint16_t(l + 4), uint16_t(t + 15), uint16_t(r - 4), 1);
        gt_.VESAWRITEA(uint16_t(t + 6), uint16_t(l + 8), title, 15, 1, 1);
        button(top + 2, left + 3, "OK", true);
        button(top + 2, left + 15, "Cancel", false);
        screen_.say(bottom - 1, left + 3, "bevels in pixels", "N/W");
    }

    void bevel(int t, int l, int b, int r, uint8_t light, uint8_t dark, int width) {
        for (int i = 0; i < width; ++i) {
            // Pass i insets all four lines by i pixels. The dark bottom and right lines are drawn
            // after the light ones, so the bottom-left and top-right corner pixels of each pass
            // end dark.
            gt_.VESALINE(uint16_t(t + i), uint16_t(l + i), uint16_t(t + i), uint16_t(r - i), light);
            gt_.VESALINE(uint16_t(t + i), uint16_t(l + i), uint16_t(b - i), uint16_t(l + i), light);
            gt_.VESALINE(uint16_t(b - i), uint16_t(l + i), uint16_t(b - i), uint16_t(r - i), dark);
            gt_.VESALINE(uint16_t(t + i), uint16_t(r - i), uint16_t(b - i), uint16_t(r - i), dark);
        }
    }

    void button(int row, int col, const std::string& label, bool up) {
        // w spans the label plus one blank cell on each side: "OK" is 32 pixels wide and "Cancel"
        // 64.
        const int y = row * 16, x = col * 8, w = 8 * (int(label.size()) + 2);
        // A colour 0 box sits two pixels outside and a colour 7 fill one pixel outside, then a
        // two-pixel bevel whose colours swap when the button is pressed. A pressed label also
        // moves one pixel right and one down.
        gt_.VESABOX(uint16_t(y - 2), uint16_t(x - 2), uint16_t(y + 17), uint16_t(x + w + 1), 0);
        gt_.VESASETARE(uint16_t(y - 1), uint16_t(x - 1), uint16_t(y + 16), uint16_t(x + w), 7);
        bevel(y - 1, x - 1, y + 16, x + w, up ? 15 : 8, up ? 8 : 15, 2);
        const int shift = up ? 0 : 1;
        gt_.VESAWRITEA(uint16_t(y + 4 + shift), uint16_t(x + 8 + shift), label, 0, 7, 1);
    }

    void lineFan(int top, int left, int bottom, int right) {
        const int t = top * 16, l = left * 8, b = (bottom + 1) * 16 - 1, r = (right + 1) * 8 - 1;
        gt_.VESASETARE(uint16_t(t), uint16_t(l), uint16_t(b), uint16_t(r), 0);
        gt_.VESABOX(uint16_t(t), uint16_t(l), uint16_t(b), uint16_t(r), 7);
        for (int i = 0; i <= 12; ++i) {
            // Thirteen lines fan out from the bottom-left corner to points i/12 of the way along
            // the top edge, with integer division rounding each x down; their colours cycle
            // through 9 to 14.
            int x = l + (r - l) * i / 12;
            gt_.VESALINE(uint16_t(b), uint16_t(l), uint16_t(t), uint16_t(x), uint8_t(9 + i % 6));
        }
        gt_.VESALINE(uint16_t(t), uint16_t(l), uint16_t(b), uint16_t(r), 12);
        // "lines" sits 14 pixels above the bottom edge and 48 pixels, six cells, left of the right
        // edge, enough room for its five letters.
        gt_.VESAWRITEA(uint16_t(b - 14), uint16_t(r - 8 * 6), "lines", 15, 0, 1);
    }

    // The editor's pencil over one cell.
    void pencil(int row, int col) {
        // Three nested filled rectangles in colours 8, 7 and 15, then two crossing diagonals in
        // colour 14, all inside one cell's 8 x 16 pixels; at row 21, column 2 that cell starts at
        // y 336, x 16.
        const uint16_t y = uint16_t(row * 16), x = uint16_t(col * 8);
        gt_.VESASETARE(y + 2, x, y + 13, x + 6, 8);
        gt_.VESASETARE(y + 3, x + 1, y + 12, x + 5, 7);
        gt_.VESASETARE(y + 4, x + 2, y + 11, x + 4, 15);
        gt_.VESALINE(y + 2, x, y + 13, x + 6, 14);
        gt_.VESALINE(y + 2, x + 6, y + 13, x, 14);
    }

    void colourBar(int row) {
        screen_.say(row, 1, "Colours:", "W/B");
        for (int c = 0; c < 16; ++c) {
            // Swatch c starts at text column 11 + 4c and is 30 pixels wide within its 32, leaving
            // a 2-pixel gap; the sixteenth swatch lies in columns 71 to 74.
            const uint16_t y = uint16_t(row * 16), x = uint16_t((11 + c * 4) * 8);
            gt_.VESASETARE(y + 1, x, y + 14, x + 29, uint8_t(c));
            gt_.VESABOX(y + 1, x, y + 14, x + 29, 7);
        }
    }

    // Reads every pixel of the cell rectangle row by row; rows 7 to 12 and columns 1 to 78 give 96
    // x 624 = 59904 values.
    std::vector<uint8_t> pixels(int top, int left, int bottom, int right) {
        std::vector<uint8_t> out;
        for (int y = top * 16; y < (bottom + 1) * 16; ++y)
            for (int x = left * 8; x < (right + 1) * 8; ++x) out.push_back(gt_.VESAGETPIX(uint16_t(y), uint16_t(x)));
        return out;
    }

    // Saves the boxes, draws a growing box over them, puts them back.
    void regionRoundTrip(int top, int left, int bottom, int right) {
        std::vector<uint8_t> before = pixels(top, left, bottom, right);
        // SAVESCREEN returns a name that RESTSCREEN takes back for the same rectangle; the green
        // message needs the pixels afterwards to equal those read before.
        std::string name = gt_.SAVESCREEN(top, left, bottom, right);
        GraphicsTerminal::BoxArgs box{top,   left,  bottom, right, "drawn over", std::string(platform::kDoubleFrame),
                                      false, "W+/R"};
        gt_.EXPLODEBOX(box);
        gt_.RESTSCREEN(top, left, bottom, right, name);
        bool same = pixels(top, left, bottom, right) == before;
        // The message names rows 7-12 itself, so it matches only while draw passes those rows.
        screen_.say(20, 1,
                    same ? "Region of rows 7-12 saved, drawn over and restored: same pixels"
                         : "Region of rows 7-12 saved, drawn over and restored: pixels differ",
                    same ? "G+/B" : "R+/B");
    }

    void showKey(int key) {
        // Trailing blanks wipe the digits of a longer earlier code. The code starts at column 11,
        // so after key 27 the cursor stands at column 13, just past it.
        const std::string code = std::to_string(key);
        const int row = gt_.maxRow() - 1;
        screen_.say(row, 1, "Last key: " + code + "      ", "W+/B");
        screen_.devpos(row, 11 + int(code.size()));
    }

    platform::Runtime& rt_;
    GraphicsTerminal& gt_;
    library::Library& lib_;
    platform::Screen& screen_;
};

}  // namespace

int runDemoTerminal(const Options& options) {
    // makeHost has already printed the reason when it returns null.
    std::unique_ptr<host::Host> host = makeHost(options);
    if (!host) return 1;
    pc::MachineOptions machineOptions;
    machineOptions.vesa = !options.noVesa;
    // machine, rt, gt and lib are each built from those declared before them, so this order is
    // required.
    pc::Machine machine(*host, machineOptions);
    platform::Runtime rt(machine);
    GraphicsTerminal gt(machine, rt, terminalOptions(rt.screen()));
    library::Library lib(rt, gt);
    return rt.run([&] {
        lib.startUp();
        // Without --mode the terminal opens in kPlanarInitMode. GTCLOSE is added as an exit
        // procedure of the runtime's process, capturing gt by reference and the handle by value.
        int handle = gt.GTINIT(options.mode.value_or(terminal::kPlanarInitMode));
        rt.process().addExitProcedure([&gt, handle] { gt.GTCLOSE(handle); });
        Demo demo(rt, gt, lib);
        // draw runs after GTINIT and before keyLoop, so the drawing stays on screen while keys are
        // read.
        demo.draw();
        demo.keyLoop();
    });
}

}  // namespace app
