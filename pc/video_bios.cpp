/*
 * The INT 10h video BIOS over the modelled Vga. buildRom places fonts, VBE strings and the VBE
 * mode list in the ROM segment, and setMode/applyMode program the Vga and fill the BIOS data area.
 * interrupt() dispatches on AH. Text output (teletype, write string, repeated write) goes through
 * emit and putChar, and scrolling goes through scroll, copyCells and fillCells, each of which
 * handles the text buffer, the four planes or one byte a pixel. Cursor position, page start and
 * character height live in the data area and are mirrored into CRTC registers 0Ah-0Fh; geometry()
 * reads them, so a mode must be applied before any text call. VBE functions (AH=4Fh) answer only
 * when vesa_ is set.
 */
#include "pc/video_bios.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "fonts/fonts.h"
#include "pc/bus.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {

namespace {

// VBE status words: AL=4Fh marks the function as supported, and AH is 00h on success or 01h on
// failure.
constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kVbeFailed = 0x014F;
constexpr uint16_t kTextFill = 0x0720;  // blank, grey on black

// A VBE mode the BIOS offers: packed, 256 colours, one byte a pixel through window A.
struct VbeMode {
    uint16_t number;
    int width;
    int height;
};
// Written to ROM in this order by buildRom; setVbeMode and modeInfo look modes up here by number.
constexpr std::array<VbeMode, 4> kVbeModes = {{
    {0x100, 640, 400},
    {0x101, 640, 480},
    {0x103, 800, 600},
    {0x105, 1024, 768},
}};

// Copied into the ROM segment by buildRom, each followed by a NUL, and pointed to from the
// controller info block.
constexpr std::string_view kOemText = "VELK.SD VGA";
constexpr std::string_view kVendorText = "VELK.SD";
constexpr std::string_view kProductText = "Modelled VGA with VBE 2.0";
constexpr std::string_view kRevisionText = "1.0";

// Real-mode buffer address: the offset wraps inside its segment.
uint32_t farAddress(uint16_t segment, uint16_t offset, uint32_t delta = 0) {
    // Only the offset part wraps. For example, offset FFFFh with delta 2 becomes 0001h, giving
    // segment * 16 + 1, not an address in the next segment.
    return (uint32_t(segment) << 4) + uint16_t(offset + delta);
}

// Little-endian, as real-mode structures store words.
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace

VideoBios::VideoBios(Memory& memory, Vga& vga, Bus& bus, bool vesa)
    : memory_(memory), vga_(vga), bus_(bus), vesa_(vesa) {
    // The ROM and the font vectors must exist before setMode, because applyMode points vector 43h
    // into the ROM.
    buildRom();
    setMode(0x03);
}

void VideoBios::buildRom() {
    using namespace layout;
    memory_.loadRom(linear(kRomSegment, kFont8x16), fonts::kVga8x16.data(), fonts::kVga8x16.size());
    memory_.loadRom(linear(kRomSegment, kFont8x8), fonts::kVga8x8.data(), fonts::kVga8x8.size());
    // Each string gets a trailing NUL so the far pointers in the controller info reach C strings.
    auto putString = [&](uint16_t offset, std::string_view s) {
        memory_.loadRom(linear(kRomSegment, offset), s.data(), s.size());
        const uint8_t nul = 0;
        memory_.loadRom(linear(kRomSegment, offset) + uint32_t(s.size()), &nul, 1);
    };
    putString(kOemString, kOemText);
    putString(kVendorName, kVendorText);
    putString(kProductName, kProductText);
    putString(kProductRevision, kRevisionText);
    // One word per mode plus an FFFFh terminator: 4 modes give 10 bytes.
    std::array<uint8_t, (kVbeModes.size() + 1) * 2> list{};
    for (size_t i = 0; i < kVbeModes.size(); ++i) put16(&list[i * 2], kVbeModes[i].number);
    put16(&list[kVbeModes.size() * 2], 0xFFFF);
    memory_.loadRom(linear(kRomSegment, kVbeModeList), list.data(), list.size());
    // Upper half of the 8 x 8 font for CGA graphics modes.
    memory_.write16(vector(0x1F), kFont8x8Upper);
    // A vector holds the offset first and the segment at +2, as in the real-mode vector table.
    memory_.write16(vector(0x1F) + 2, kRomSegment);
}

// --- modes --------------------------------------------------------------------

bool VideoBios::setMode(uint8_t al) {
    // AL bit 7 keeps video memory, and the mode number is the low 7 bits. For example, AL=93h
    // selects mode 13h without clearing.
    const bool keep = al & 0x80;
    const uint8_t number = al & 0x7F;
    ModeSpec spec{};
    switch (number) {
    case 0x03: spec = {0x03, DisplayKind::Text, 640, 400, 16}; break;
    case 0x12: spec = {0x12, DisplayKind::Planar, 640, 480, 16}; break;
    case 0x13: spec = {0x13, DisplayKind::Chain4, 320, 200, 8}; break;
    // Unknown modes change nothing and report false.
    default: return false;
    }
    // Cleared so currentMode reports the BIOS mode number again.
    vbeMode_ = 0;
    applyMode(spec, keep);
    // Stored without the keep bit; AH=0Fh gets that bit back from the video control byte.
    memory_.write8(layout::kVideoMode, number);
    return true;
}

bool VideoBios::setVbeMode(uint16_t bx) {
    // Bit 14 asks for a linear frame buffer, which is refused.
    if (bx & 0x4000) return false;  // no linear frame buffer
    const bool keep = bx & 0x8000;
    // Bits 0-8 are the mode number. For example, BX=8101h keeps memory and selects 101h.
    const uint16_t number = bx & 0x01FF;
    // Numbers below 100h go to setMode only when they fit in 7 bits, with the keep flag moved to
    // bit 7. For example, BX=0013h calls setMode(13h).
    if (number < 0x100) return number < 0x80 && setMode(uint8_t(number | (keep ? 0x80 : 0)));
    for (const VbeMode& m : kVbeModes) {
        if (m.number != number) continue;
        applyMode({number, DisplayKind::Linear, m.width, m.height, 16}, keep);
        vbeMode_ = number;
        return true;
    }
    return false;
}

uint16_t VideoBios::currentMode() const {
    // A VBE number while one is set, otherwise the data area's BIOS mode with bit 7 masked off.
    return vbeMode_ ? vbeMode_ : uint16_t(memory_.read8(layout::kVideoMode) & 0x7F);
}

void VideoBios::applyMode(const ModeSpec& spec, bool keep) {
    using namespace layout;
    vga_.setMode({spec.number, spec.kind, spec.width, spec.height},
                 keep ? Vga::VideoMemory::Keep : Vga::VideoMemory::Clear);
    const bool text = spec.kind == DisplayKind::Text;
    // Clearing a text mode also blanks all 32 KiB of the text buffer word by word.
    if (text && !keep)
        for (uint32_t a = 0; a < Vga::kTextBufferSize; a += 2) memory_.write16(Vga::kTextBuffer + a, kTextFill);
    // Columns come from 8-pixel cells and rows from the cell height. For example, text is 640/8 =
    // 80 by 400/16 = 25, mode 13h is 40 by 25, and VBE 105h is 128 by 48.
    const int columns = spec.width / 8;
    const int rows = spec.height / spec.cellHeight;
    // Text pages are 1000h bytes; planar pages are width*height/8 (640*480/8 = 38400), and packed
    // pages are width*height capped at FFFFh (640*400 = 256000 becomes FFFFh).
    const uint32_t pageBytes = text ? 0x1000
                                    : std::min<uint32_t>(0xFFFF, uint32_t(spec.width) * uint32_t(spec.height) /
                                                                     (spec.kind == DisplayKind::Planar ? 8 : 1));
    memory_.write16(kColumns, uint16_t(columns));
    memory_.write16(kPageSize, uint16_t(pageBytes));
    memory_.write16(kPageStart, 0);
    // All eight pages' cursors go to row 0, column 0.
    for (int page = 0; page < 8; ++page) memory_.write16(kCursorPos + uint32_t(page) * 2, 0);
    memory_.write16(kCursorShape, text ? 0x0607 : 0x0000);
    memory_.write8(kActivePage, 0);
    memory_.write16(kBdaCrtcPort, vga::kCrtcIndex);
    memory_.write8(kModeControl, text ? 0x29 : 0x1E);
    memory_.write8(kPaletteCopy, text ? 0x30 : 0x3F);
    // Rows are stored minus one, and fontInfo returns that value in DL.
    memory_.write8(kRows, uint8_t(rows - 1));
    memory_.write16(kCharHeight, uint16_t(spec.cellHeight));
    // Bit 7 records whether memory was kept, for AH=0Fh to return.
    memory_.write8(kVideoControl, uint8_t((memory_.read8(kVideoControl) & 0x7F) | (keep ? 0x80 : 0x00)));
    memory_.write8(kVideoSwitches, 0x09);
    memory_.write8(kVgaFlags, 0x11);
    // The graphics font: the one whose height the data area reports.
    memory_.write16(vector(0x43), spec.cellHeight == 8 ? kFont8x8 : kFont8x16);
    memory_.write16(vector(0x43) + 2, kRomSegment);
}

VideoBios::Geometry VideoBios::geometry() const {
    const DisplayMode& m = vga_.mode();
    // Text always uses 16-line cells; graphics takes the data area height clamped to 1..32, so a
    // bad value cannot divide by zero, and the result is at least one row. For example, mode 12h
    // gives 80 by 30 with 16-line cells.
    if (m.kind == DisplayKind::Text) return {m.width / 8, m.height / 16, 16};
    const int cell = std::clamp<int>(memory_.read16(layout::kCharHeight), 1, 32);
    return {m.width / 8, std::max(1, m.height / cell), cell};
}

// --- dispatch -----------------------------------------------------------------

void VideoBios::interrupt(Registers& r) {
    // Unknown functions return with registers unchanged.
    switch (r.ah()) {
    case 0x00: setMode(r.al()); break;
    case 0x01:
        // CX is saved for function 03h, CH goes to the cursor start register and CL to the cursor
        // end register.
        memory_.write16(layout::kCursorShape, r.cx);
        vga_.setCrtc(0x0A, r.ch());
        vga_.setCrtc(0x0B, r.cl());
        break;
    case 0x02: setCursor(r.bh() & 7, r.dh(), r.dl()); break;
    case 0x03: {
        int row = 0, col = 0;
        cursor(r.bh() & 7, row, col);
        r.setDh(uint8_t(row));
        r.setDl(uint8_t(col));
        r.cx = memory_.read16(layout::kCursorShape);
        break;
    }
    case 0x05:
        if (vga_.mode().kind == DisplayKind::Text) {
            const uint8_t page = r.al() & 7;
            // The page start is in bytes and wraps at 16 bits, but the CRTC start address counts
            // words. For example, page 2 with size 1000h gives start 2000h, word 1000h, so 0Ch=10h
            // and 0Dh=00h. Graphics modes ignore this call.
            const uint16_t start = uint16_t(page * memory_.read16(layout::kPageSize));
            memory_.write8(layout::kActivePage, page);
            memory_.write16(layout::kPageStart, start);
            vga_.setCrtc(0x0C, uint8_t(start >> 9));
            vga_.setCrtc(0x0D, uint8_t(start >> 1));
        }
        break;
    case 0x06: scroll(r, true); break;
    case 0x07: scroll(r, false); break;
    case 0x08: {
        if (vga_.mode().kind != DisplayKind::Text) {
            // Graphics modes do not read characters back; they return AX=0.
            r.ax = 0;
            break;
        }
        const Geometry g = geometry();
        int row = 0, col = 0;
        // Reads at the active page's cursor rather than at page BH.
        cursor(memory_.read8(layout::kActivePage) & 7, row, col);
        const uint32_t at = textAddress(row, col, g);
        r.setAl(memory_.read8(at));
        r.setAh(memory_.read8(at + 1));
        break;
    }
    case 0x09: writeRepeated(r, true); break;
    case 0x0A: writeRepeated(r, false); break;
    case 0x0C: {
        uint8_t colour = r.al();
        // In mode 12h, AL bit 7 XORs the colour with the pixel already there; pixel() returns -1
        // off screen, which counts as 0.
        if (vga_.mode().kind == DisplayKind::Planar && (colour & 0x80)) {
            const int old = vga_.pixel(r.cx, r.dx);
            colour = uint8_t((colour & 0x0F) ^ (old < 0 ? 0 : old));
        }
        vga_.setPixel(r.cx, r.dx, vga_.mode().kind == DisplayKind::Planar ? colour & 0x0F : colour);
        break;
    }
    case 0x0D: {
        const int c = vga_.pixel(r.cx, r.dx);
        // Off screen or in text, pixel() gives -1, which is reported as 0.
        r.setAl(uint8_t(c < 0 ? 0 : c));
        break;
    }
    case 0x0E: {
        const Geometry g = geometry();
        const int page = memory_.read8(layout::kActivePage) & 7;
        int row = 0, col = 0;
        cursor(page, row, col);
        // In text the attribute already in the cell is kept, so BL matters only as the graphics
        // colour; emit moves row and col, which are then stored back.
        emit(r.al(), r.bl(), vga_.mode().kind == DisplayKind::Text, row, col, g);
        setCursor(page, row, col);
        break;
    }
    case 0x0F:
        // The mode number with bit 7 taken from the video control byte, so a kept-memory mode set
        // reads back with bit 7 set.
        r.setAl(uint8_t((memory_.read8(layout::kVideoMode) & 0x7F) | (memory_.read8(layout::kVideoControl) & 0x80)));
        r.setAh(uint8_t(memory_.read16(layout::kColumns)));
        r.setBh(memory_.read8(layout::kActivePage));
        break;
    case 0x10: palette(r); break;
    case 0x11:
        if (r.al() == 0x30) fontInfo(r);
        break;
    case 0x12:
        if (r.bl() == 0x10) {
            r.setBh(0x00);  // colour
            r.setBl(0x03);  // 256 KiB
            r.cx = 0x0009;
        }
        break;
    case 0x13: writeString(r); break;
    case 0x1A:
        // AL=1Ah signals the function is supported; other AL values are ignored.
        if (r.al() == 0x00) {
            r.setAl(0x1A);
            r.bx = 0x0008;  // VGA with a colour display
        }
        break;
    case 0x4F: vbe(r); break;
    default: break;
    }
}

// --- scrolling and text -------------------------------------------------------

uint32_t VideoBios::textAddress(int row, int col, const Geometry& g) const {
    // Cells are two bytes from the page start, and the offset is forced even and wrapped inside
    // the 32 KiB buffer. For example, row 24, column 79 at page start 0 gives (24*80+79)*2 = 3998,
    // address B8F9Eh.
    const uint32_t offset = memory_.read16(layout::kPageStart) + uint32_t(row * g.columns + col) * 2;
    return Vga::kTextBuffer + (offset & (Vga::kTextBufferSize - 2));
}

// AL is the line count, BH the fill attribute or colour, CH,CL the top-left corner and DH,DL the
// bottom-right corner, clipped to the screen. An empty window does nothing.
void VideoBios::scroll(Registers& r, bool up) {
    const Geometry g = geometry();
    const int top = r.ch(), left = r.cl();
    const int bottom = std::min<int>(r.dh(), g.rows - 1), right = std::min<int>(r.dl(), g.columns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    int lines = r.al();
    // AL=0, or more lines than the window holds, clears the whole window.
    if (lines == 0 || lines > height) lines = height;
    if (up) {
        // Copying runs away from the moving edge so each source row is read before it is
        // overwritten. For example, rows 0-24 scrolled up by 1 copy 1→0 through 24→23, then blank
        // row 24.
        for (int row = top; row + lines <= bottom; ++row) copyCells(row + lines, row, left, right, g);
        for (int row = bottom - lines + 1; row <= bottom; ++row) fillCells(row, left, right, r.bh(), g);
    } else {
        for (int row = bottom; row - lines >= top; --row) copyCells(row - lines, row, left, right, g);
        for (int row = top; row < top + lines; ++row) fillCells(row, left, right, r.bh(), g);
    }
}

// A character row is g.cellHeight scan lines. Planar modes use one byte a column in each plane,
// and copyPlanar moves all four planes; packed modes use eight bytes a column through linearByte,
// which wraps at 1 MiB.
void VideoBios::copyCells(int from, int to, int left, int right, const Geometry& g) {
    const DisplayMode& m = vga_.mode();
    switch (m.kind) {
    case DisplayKind::Text:
        for (int col = left; col <= right; ++col)
            memory_.write16(textAddress(to, col, g), memory_.read16(textAddress(from, col, g)));
        return;
    case DisplayKind::Planar: {
        const uint32_t pitch = uint32_t(m.width / 8);
        for (int i = 0; i < g.cellHeight; ++i) {
            const uint32_t src = uint32_t(from * g.cellHeight + i) * pitch + uint32_t(left);
            const uint32_t dst = uint32_t(to * g.cellHeight + i) * pitch + uint32_t(left);
            vga_.copyPlanar(src, dst, uint32_t(right - left + 1));
        }
        return;
    }
    default: {
        const uint32_t pitch = uint32_t(m.width);
        for (int i = 0; i < g.cellHeight; ++i) {
            // For example, mode 13h row 1, column 2 with 8-line cells starts at 8 * 320 + 16 =
            // 2576.
            const uint32_t src = uint32_t(from * g.cellHeight + i) * pitch + uint32_t(left) * 8;
            const uint32_t dst = uint32_t(to * g.cellHeight + i) * pitch + uint32_t(left) * 8;
            for (uint32_t x = 0; x < uint32_t(right - left + 1) * 8; ++x)
                vga_.setLinearByte(dst + x, vga_.linearByte(src + x));
        }
        return;
    }
    }
}

void VideoBios::fillCells(int row, int left, int right, uint8_t fill, const Geometry& g) {
    const DisplayMode& m = vga_.mode();
    switch (m.kind) {
    case DisplayKind::Text:
        for (int col = left; col <= right; ++col)
            memory_.write16(textAddress(row, col, g), uint16_t((fill << 8) | ' '));
        return;
    case DisplayKind::Planar: {
        const uint32_t pitch = uint32_t(m.width / 8);
        for (int i = 0; i < g.cellHeight; ++i) {
            const uint32_t dst = uint32_t(row * g.cellHeight + i) * pitch + uint32_t(left);
            // fillPlanar sets FFh in the planes whose bit is set in fill and 00h in the others, so
            // the low four bits pick the colour.
            vga_.fillPlanar(dst, uint32_t(right - left + 1), fill);
        }
        return;
    }
    default: {
        const uint32_t pitch = uint32_t(m.width);
        for (int i = 0; i < g.cellHeight; ++i) {
            const uint32_t dst = uint32_t(row * g.cellHeight + i) * pitch + uint32_t(left) * 8;
            // Packed modes write the fill byte itself as the colour number.
            for (uint32_t x = 0; x < uint32_t(right - left + 1) * 8; ++x) vga_.setLinearByte(dst + x, fill);
        }
        return;
    }
    }
}

void VideoBios::putChar(int row, int col, uint8_t ch, uint8_t attribute, bool keepAttribute, const Geometry& g) {
    const DisplayMode& m = vga_.mode();
    if (m.kind == DisplayKind::Text) {
        const uint32_t at = textAddress(row, col, g);
        memory_.write8(at, ch);
        // keepAttribute leaves the cell's existing attribute untouched.
        if (!keepAttribute) memory_.write8(at + 1, attribute);
        return;
    }
    // Graphics: the glyph from the font of vector 43h in the attribute's
    // colour on black.
    const uint32_t font =
        FarPtr{memory_.read16(layout::vector(0x43) + 2), memory_.read16(layout::vector(0x43))}.linear();
    // Glyphs are g.cellHeight bytes each, one byte a scan line, with bit 7 as the leftmost pixel.
    const uint32_t glyph = font + uint32_t(ch) * uint32_t(g.cellHeight);
    for (int i = 0; i < g.cellHeight; ++i) {
        const uint8_t bits = memory_.read8(glyph + uint32_t(i));
        const int y = row * g.cellHeight + i;
        if (m.kind == DisplayKind::Planar) {
            const uint32_t offset = uint32_t(y) * uint32_t(m.width / 8) + uint32_t(col);
            // Plane p gets the glyph bits where bit p of the attribute is set and 00h otherwise,
            // so the whole cell byte is redrawn as that colour on black. For example, 0Ch fills
            // only planes 2 and 3.
            for (int p = 0; p < 4; ++p) vga_.setPlaneByte(p, offset, (attribute & (1u << p)) ? bits : 0x00);
        } else {
            const uint32_t offset = uint32_t(y) * uint32_t(m.width) + uint32_t(col) * 8;
            // Set bits become the attribute as a colour number, and clear bits become 0.
            for (unsigned k = 0; k < 8; ++k) vga_.setLinearByte(offset + k, (bits & (0x80u >> k)) ? attribute : 0x00);
        }
    }
}

// BEL is ignored, backspace moves left without erasing and stops at column 0, CR returns to column
// 0, and LF moves down. Printables wrap first if col is already past the last column and scroll if
// row is past the bottom, then draw and advance. Every path that moves down scrolls when needed,
// so the returned position stays on screen.
void VideoBios::emit(uint8_t ch, uint8_t attribute, bool keepAttribute, int& row, int& col, const Geometry& g) {
    switch (ch) {
    case 0x07: return;
    case 0x08:
        if (col > 0) --col;
        return;
    case 0x0D: col = 0; return;
    case 0x0A: ++row; break;
    default:
        if (col >= g.columns) {
            col = 0;
            ++row;
        }
        if (row >= g.rows) {
            scrollUpOne(g);
            row = g.rows - 1;
        }
        putChar(row, col, ch, attribute, keepAttribute, g);
        if (++col < g.columns) return;
        col = 0;
        ++row;
        break;
    }
    if (row >= g.rows) {
        scrollUpOne(g);
        row = g.rows - 1;
    }
}

// Builds an AH=06h, AL=1 call over the whole screen, filling with 07h in text and colour 0 in
// graphics.
void VideoBios::scrollUpOne(const Geometry& g) {
    Registers up;
    up.ax = 0x0601;
    up.bx = vga_.mode().kind == DisplayKind::Text ? 0x0700 : 0x0000;
    up.dx = uint16_t(((g.rows - 1) << 8) | (g.columns - 1));
    scroll(up, true);
}

void VideoBios::writeString(Registers& r) {
    const Geometry g = geometry();
    const int page = r.bh() & 7;
    // AL bit 1 means the string alternates character and attribute bytes; otherwise BL is used
    // throughout.
    const bool withAttributes = r.al() & 0x02;
    // Writing starts at DH,DL regardless of the page cursor; BH is used only for the final cursor
    // update, which AL bit 0 requests.
    int row = r.dh(), col = r.dl();
    uint8_t attribute = r.bl();
    uint32_t delta = 0;
    for (uint32_t n = 0; n < r.cx; ++n) {
        // Bytes come from ES:BP through the bus, and the offset wraps inside ES.
        const uint8_t ch = bus_.busRead(farAddress(r.es, r.bp, delta++));
        if (withAttributes) attribute = bus_.busRead(farAddress(r.es, r.bp, delta++));
        emit(ch, attribute, false, row, col, g);
    }
    if (r.al() & 0x01) setCursor(page, row, col);
}

// Writes CX copies starting at the page cursor and wraps into the next rows, stopping at the
// bottom without scrolling. The cursor does not move. For example, column 78 with CX=5 on 80
// columns fills 78 and 79, then 0-2 of the next row.
void VideoBios::writeRepeated(Registers& r, bool withAttribute) {
    const Geometry g = geometry();
    const bool text = vga_.mode().kind == DisplayKind::Text;
    int row = 0, col = 0;
    cursor(r.bh() & 7, row, col);
    for (uint32_t n = 0; n < r.cx; ++n) {
        const int c = col + int(n);
        const int at = row + c / g.columns;
        if (at >= g.rows) break;
        // Function 0Ah keeps the existing attributes in text; in graphics BL is always the colour.
        putChar(at, c % g.columns, r.al(), r.bl(), text && !withAttribute, g);
    }
}

void VideoBios::cursor(int page, int& row, int& col) const {
    // One word per page: the high byte is the row and the low byte the column.
    const uint16_t pos = memory_.read16(layout::kCursorPos + uint32_t(page & 7) * 2);
    row = pos >> 8;
    col = pos & 0xFF;
}

void VideoBios::setCursor(int page, int row, int col) {
    memory_.write16(layout::kCursorPos + uint32_t(page & 7) * 2, uint16_t(((row & 0xFF) << 8) | (col & 0xFF)));
    // Only the active text page drives the hardware cursor, as a character index pageStart/2 +
    // row*columns + col. For example, start 0, row 1, column 5 on 80 columns gives 0055h.
    if (vga_.mode().kind == DisplayKind::Text && page == memory_.read8(layout::kActivePage)) {
        const uint16_t at =
            uint16_t(memory_.read16(layout::kPageStart) / 2 + row * memory_.read16(layout::kColumns) + col);
        vga_.setCrtc(0x0E, uint8_t(at >> 8));
        vga_.setCrtc(0x0F, uint8_t(at));
    }
}

// --- palette and fonts --------------------------------------------------------

void VideoBios::palette(Registers& r) {
    switch (r.al()) {
    // BL is the register index and BH the value; subfunction 01h writes the border (overscan,
    // 11h).
    case 0x00: vga_.setAttribute(r.bl(), r.bh()); break;
    case 0x01: vga_.setAttribute(0x11, r.bh()); break;
    case 0x02:
        // ES:DX holds 17 bytes: the 16 palette registers, then the border.
        for (uint8_t i = 0; i < 16; ++i) vga_.setAttribute(i, bus_.busRead(farAddress(r.es, r.dx, i)));
        vga_.setAttribute(0x11, bus_.busRead(farAddress(r.es, r.dx, 16)));
        break;
    case 0x03: {
        const uint8_t mode = vga_.attribute(0x10);
        // BL nonzero turns on blinking (mode control bit 3) and zero gives bright backgrounds; the
        // data area mode control bit 5 mirrors the choice.
        vga_.setAttribute(0x10, r.bl() ? uint8_t(mode | 0x08) : uint8_t(mode & ~0x08));
        const uint8_t copy = memory_.read8(layout::kModeControl);
        memory_.write8(layout::kModeControl, r.bl() ? uint8_t(copy | 0x20) : uint8_t(copy & ~0x20));
        break;
    }
    case 0x07: r.setBh(vga_.attribute(r.bl())); break;
    case 0x08: r.setBh(vga_.attribute(0x11)); break;
    case 0x09:
        for (uint8_t i = 0; i < 16; ++i) bus_.busWrite(farAddress(r.es, r.dx, i), vga_.attribute(i));
        bus_.busWrite(farAddress(r.es, r.dx, 16), vga_.attribute(0x11));
        break;
    case 0x10: {
        // DH is red, CH green and CL blue; only BL of BX is used as the index.
        const uint8_t rgb[3] = {r.dh(), r.ch(), r.cl()};
        vga_.setDacEntry(uint8_t(r.bx), rgb);
        break;
    }
    case 0x12:
        // CX entries of three bytes each from ES:DX, starting at BX; the index wraps past FFh.
        for (uint32_t i = 0; i < r.cx; ++i) {
            uint8_t rgb[3];
            for (uint32_t c = 0; c < 3; ++c) rgb[c] = bus_.busRead(farAddress(r.es, r.dx, i * 3 + c));
            vga_.setDacEntry(uint8_t(r.bx + i), rgb);
        }
        break;
    case 0x15: {
        uint8_t rgb[3];
        vga_.dacEntry(uint8_t(r.bx), rgb);
        r.setDh(rgb[0]);
        r.setCh(rgb[1]);
        r.setCl(rgb[2]);
        break;
    }
    case 0x17:
        for (uint32_t i = 0; i < r.cx; ++i) {
            uint8_t rgb[3];
            vga_.dacEntry(uint8_t(r.bx + i), rgb);
            for (uint32_t c = 0; c < 3; ++c) bus_.busWrite(farAddress(r.es, r.dx, i * 3 + c), rgb[c]);
        }
        break;
    case 0x18: vga_.setPelMask(r.bl()); break;
    case 0x19: r.setBl(vga_.pelMask()); break;
    default: break;
    }
}

// BH 00h and 01h return whatever vectors 1Fh and 43h hold now; the others are fixed ROM fonts. An
// unsupported font gives ES:BP = 0:0. CX and DL always report the data area height and rows-1.
void VideoBios::fontInfo(Registers& r) {
    using namespace layout;
    FarPtr where{};
    bool present = true;
    switch (r.bh()) {
    case 0x00: where = {memory_.read16(vector(0x1F) + 2), memory_.read16(vector(0x1F))}; break;
    case 0x01: where = {memory_.read16(vector(0x43) + 2), memory_.read16(vector(0x43))}; break;
    case 0x03: where = {kRomSegment, kFont8x8}; break;
    case 0x04: where = {kRomSegment, kFont8x8Upper}; break;
    case 0x06: where = {kRomSegment, kFont8x16}; break;
    default: present = false; break;  // 8 x 14 and the 9-dot supplements: none
    }
    if (present) {
        r.es = where.segment;
        r.bp = where.offset;
    } else {
        r.es = 0;
        r.bp = 0;
    }
    r.cx = memory_.read16(kCharHeight);
    r.setDl(memory_.read8(kRows));
}

// --- VBE ----------------------------------------------------------------------

void VideoBios::vbe(Registers& r) {
    // Without VBE, AH=4Fh returns with AX unchanged, so callers see no 004Fh.
    if (!vesa_) return;
    switch (r.al()) {
    case 0x00:
        controllerInfo(r.es, r.di);
        r.ax = kVbeOk;
        break;
    case 0x01: r.ax = modeInfo(r.cx, r.es, r.di) ? kVbeOk : kVbeFailed; break;
    case 0x02: r.ax = setVbeMode(r.bx) ? kVbeOk : kVbeFailed; break;
    case 0x03:
        r.bx = currentMode();
        r.ax = kVbeOk;
        break;
    case 0x05:
        // BL selects the window (only 0, A) and BH selects set (0) or get (1); DX is the bank in
        // 64 KiB units.
        if (r.bl() != 0 || r.bh() > 1) {
            r.ax = kVbeFailed;  // window A only
        } else if (r.bh() == 0) {
            vga_.setBank(r.dx);
            r.ax = kVbeOk;
        } else {
            r.dx = vga_.bank();
            r.ax = kVbeOk;
        }
        break;
    case 0x07:
        if (vga_.mode().kind == DisplayKind::Text) {
            r.ax = kVbeFailed;
        } else if (r.bl() == 0x00 || r.bl() == 0x80) {
            vga_.setDisplayStart(r.cx, r.dx);
            r.ax = kVbeOk;
        } else if (r.bl() == 0x01) {
            uint32_t pixel = 0, line = 0;
            vga_.displayStart(pixel, line);
            r.setBh(0);
            r.cx = uint16_t(pixel);
            r.dx = uint16_t(line);
            r.ax = kVbeOk;
        } else {
            r.ax = kVbeFailed;
        }
        break;
    default: break;
    }
}

void VideoBios::controllerInfo(uint16_t segment, uint16_t offset) {
    using namespace layout;
    std::array<uint8_t, 256> info{};
    // The VBE 2.0 controller block: version, then far pointers stored offset first and segment
    // second.
    std::memcpy(info.data(), "VESA", 4);
    put16(&info[0x04], 0x0200);
    put16(&info[0x06], kOemString);
    put16(&info[0x08], kRomSegment);
    put16(&info[0x0E], kVbeModeList);
    put16(&info[0x10], kRomSegment);
    // Total memory in 64 KiB blocks: 100000h / 10000h = 16.
    put16(&info[0x12], uint16_t(Vga::kVideoMemory / Vga::kBankSize));
    put16(&info[0x14], 0x0100);
    put16(&info[0x16], kVendorName);
    put16(&info[0x18], kRomSegment);
    put16(&info[0x1A], kProductName);
    put16(&info[0x1C], kRomSegment);
    put16(&info[0x1E], kProductRevision);
    put16(&info[0x20], kRomSegment);
    // Written byte by byte to ES:DI through the bus, wrapping inside the segment.
    for (size_t i = 0; i < info.size(); ++i) bus_.busWrite(farAddress(segment, offset, uint32_t(i)), info[i]);
}

bool VideoBios::modeInfo(uint16_t mode, uint16_t segment, uint16_t offset) {
    // Bits 0-8 are the mode number; an unknown number writes nothing and fails.
    const uint16_t number = mode & 0x01FF;
    const VbeMode* found = nullptr;
    for (const VbeMode& m : kVbeModes)
        if (m.number == number) found = &m;
    if (!found) return false;
    std::array<uint8_t, 256> info{};
    put16(&info[0x00], 0x001F);  // supported, BIOS output, colour, graphics
    info[0x02] = 0x07;           // window A: exists, readable, writable
    put16(&info[0x04], 64);      // granularity, KiB
    put16(&info[0x06], 64);      // window size, KiB
    put16(&info[0x08], 0xA000);
    put16(&info[0x10], uint16_t(found->width));
    // Bytes per scan line equal the width, at one byte a pixel.
    put16(&info[0x12], uint16_t(found->width));
    put16(&info[0x14], uint16_t(found->height));
    // Character cell 8 by 16.
    info[0x16] = 8;
    info[0x17] = 16;
    info[0x18] = 1;  // planes
    info[0x19] = 8;  // bits per pixel
    info[0x1A] = 1;  // banks
    info[0x1B] = 4;  // packed pixel
    // Image pages minus one that fit in 1 MiB. For example, 640x400 = 256000 gives 4 - 1 = 3, and
    // 1024x768 = 786432 gives 1 - 1 = 0.
    info[0x1D] = uint8_t(Vga::kVideoMemory / (uint32_t(found->width) * uint32_t(found->height)) - 1);
    info[0x1E] = 1;
    for (size_t i = 0; i < info.size(); ++i) bus_.busWrite(farAddress(segment, offset, uint32_t(i)), info[i]);
    return true;
}

}  // namespace pc
