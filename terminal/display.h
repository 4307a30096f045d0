// The display state: the back-end, the VBE BIOS found, the screen geometry
// and the bank that window A shows. One record, owned by the terminal.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/realmode.h"

namespace terminal {

struct DisplayState {
    bool planarMode = false;   // true: VGA planar 16 colours; false: VBE banked 256 colours
    uint8_t vesaPresent = 0;   // a VBE BIOS answered with "VESA"
    std::string vesaVersion;   // "MM.mm", empty without VBE
    RealPointer vesaOemName;   // the OEM string of the VBE information block
    uint16_t screenWidth = 0;  // pixels
    uint16_t screenHeight = 0;
    uint8_t maxRow = 24;       // last character row
    uint8_t maxCol = 79;       // last character column
    uint16_t currentBank = 0;  // the 64 KB bank window A shows

    // Pointers prepared by GTINFO: video memory, BIOS data area, vectors.
    RealPointer videoMemory;
    RealPointer biosData;
    RealPointer vectorTable;
};

// Video segment and the window A base address.
inline constexpr uint16_t kVideoSegment = 0xA000;
inline constexpr uint32_t kVideoBase = 0xA0000;

}  // namespace terminal
