#include "terminal/video.h"

#include <array>

namespace terminal {

namespace {

void setMouseRange(RealMode& rm, uint16_t function, uint16_t max) {
    pc::Registers r;
    r.ax = function;
    r.cx = 0;
    r.dx = max;
    rm.realModeInterrupt(0x33, r);
}

}  // namespace

std::string Video::formatVersion(uint8_t major, uint8_t minor) {
    std::string text(5, '.');
    twoDecimalDigits(&text[0], major);
    twoDecimalDigits(&text[3], minor);
    return text;
}

VbeInfo Video::queryVbe() {
    VbeInfo info;
    ConventionalBlock buffer = rm_.allocConventional(256);
    if (buffer.pointer.isNull()) return info;
    pc::Registers r;
    r.ax = 0x4F00;
    r.es = buffer.segment;
    r.di = 0;
    r = rm_.realModeInterrupt(0x10, r);
    if (r.ax == kVbeOk) {
        info.answered = true;
        std::array<uint8_t, 10> head{};
        buffer.pointer.read(0, head);
        info.signature = head[0] == 'V' && head[1] == 'E' && head[2] == 'S' && head[3] == 'A';
        info.minor = head[4];
        info.major = head[5];
        info.oemOffset = uint16_t(head[6] | (head[7] << 8));
        info.oemSegment = uint16_t(head[8] | (head[9] << 8));
    }
    rm_.freeConventional(buffer);
    return info;
}

void Video::GTINFO(bool lPlanar) {
    d_.planarMode = lPlanar;
    d_.videoMemory = rm_.realModePointer(0, kVideoSegment, 0);
    d_.biosData = rm_.realModePointer(0, 0x0040, 4096);
    d_.vectorTable = rm_.realModePointer(0, 0x0000, 4096);

    auto noVbe = [this] {
        d_.vesaPresent = 0;
        d_.vesaVersion.clear();
        d_.vesaOemName = {};
    };
    if (d_.planarMode) {
        noVbe();
        return;
    }
    VbeInfo info = queryVbe();
    if (!info.answered) {
        noVbe();
        return;
    }
    if (info.signature) d_.vesaPresent = 1;
    d_.vesaVersion = formatVersion(info.major, info.minor);
    d_.vesaOemName = rm_.realModePointer(info.oemOffset, info.oemSegment, 256);
}

bool Video::ISVESA() {
    VbeInfo info = queryVbe();
    return info.answered && info.signature;
}

uint16_t Video::VESAMODE(std::optional<uint16_t> nMode) {
    pc::Registers r;
    r.ax = 0x4F03;
    r = rm_.realModeInterrupt(0x10, r);
    uint16_t current = r.ax == kVbeOk ? r.bx : 0;
    if (nMode) {
        pc::Registers s;
        s.ax = 0x4F02;
        s.bx = *nMode;
        rm_.realModeInterrupt(0x10, s);
    }
    return current;
}

uint8_t Video::VIDEOMODE(uint16_t nMode) {
    pc::Registers r;
    r.ax = 0x0F00;
    r = rm_.realModeInterrupt(0x10, r);
    uint8_t current = r.al();
    if (nMode != 0) {
        pc::Registers s;
        s.ax = uint8_t(nMode);
        rm_.realModeInterrupt(0x10, s);
    }
    return current;
}

void Video::VINITVIDEO(uint16_t nMode) {
    pointers_.text = nMode == 7 ? rm_.realModePointer(0, 0xB000, 0x8000) : rm_.realModePointer(0, 0xB800, 0x8000);
    pointers_.graphics = rm_.realModePointer(0, kVideoSegment, 0);
    pointers_.biosData = rm_.realModePointer(0, 0x0040, 256);
    pointers_.vectors = rm_.realModePointer(0, 0x0000, 256);
    pointers_.seg50 = rm_.realModePointer(0, 0x0050, 256);
}

std::string Video::VESAVERSTR() {
    VbeInfo info = queryVbe();
    return info.answered ? formatVersion(info.major, info.minor) : std::string();
}

std::optional<std::string> Video::VESAOEMSTR() {
    VbeInfo info = queryVbe();
    if (!info.answered) return std::nullopt;
    return rm_.realModePointer(info.oemOffset, info.oemSegment, 256).readString();
}

void Video::setVideoMode(uint16_t mode, Memory memory) {
    uint16_t width = d_.screenWidth, height = d_.screenHeight;
    if (!d_.planarMode) {
        pc::Registers r;
        r.ax = 0x4F02;
        r.bx = uint16_t(mode | (memory == Memory::Keep ? kVbeKeepMemory : 0));
        rm_.realModeInterrupt(0x10, r);
        switch (mode) {
        case kModeText:
        case kVbe640x400: width = 640, height = 400; break;
        case kVbe640x480: width = 640, height = 480; break;
        case kVbe800x600: width = 800, height = 600; break;
        case kVbe1024x768: width = 1024, height = 768; break;
        default: break;  // unknown: the geometry stays
        }
        // Window A and currentBank agree again, whatever the mode set did.
        pc::Registers b;
        b.ax = 0x4F05;
        b.bx = 0;
        b.dx = d_.currentBank;
        rm_.realModeInterrupt(0x10, b);
    } else {
        timing_.waitRetraceEnd();
        pc::Registers r;
        r.ax = mode;
        rm_.realModeInterrupt(0x10, r);
        width = 640;
        height = 480;
    }
    d_.screenWidth = width;
    d_.screenHeight = height;
    d_.maxRow = uint8_t(height / 16 - 1);
    d_.maxCol = uint8_t(width / 8 - 1);
    setMouseRange(rm_, 0x0007, width);
    setMouseRange(rm_, 0x0008, height);
}

uint16_t Video::getVideoMode() {
    if (!d_.planarMode) {
        pc::Registers r;
        r.ax = 0x4F03;
        r = rm_.realModeInterrupt(0x10, r);
        return r.ax == kVbeOk ? r.bx : 0;
    }
    pc::Registers r;
    r.ax = 0x0F00;
    r = rm_.realModeInterrupt(0x10, r);
    return r.al();
}

void Video::showTextMessage(uint8_t row, uint8_t col, std::string_view text) {
    pc::Registers clear;
    clear.ax = 0x0700;
    clear.setBh(0x07);
    clear.cx = 0;
    clear.dx = 0x184F;
    rm_.realModeInterrupt(0x10, clear);

    ConventionalBlock buffer = rm_.allocConventional(text.size() + 1);
    if (buffer.pointer.isNull()) return;
    buffer.pointer.write(0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    pc::Registers r;
    r.ax = 0x1301;
    r.bx = 0x0007;
    r.cx = uint16_t(text.size());
    r.setDh(row);
    r.setDl(col);
    r.es = buffer.segment;
    r.bp = 0;
    rm_.realModeInterrupt(0x10, r);
    rm_.freeConventional(buffer);
}

void Video::setDisplayStart(uint16_t pixel, uint16_t line) {
    pc::Registers r;
    r.ax = 0x4F07;
    r.bx = 0;
    r.cx = pixel;
    r.dx = line;
    rm_.realModeInterrupt(0x10, r);
}

}  // namespace terminal
