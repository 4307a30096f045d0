// Video modes and VESA detection: the back-end choice, the VBE BIOS query,
// the mode set that fixes the screen geometry, and the text-mode messages
// shown when the display cannot be set up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/display.h"
#include "terminal/realmode.h"
#include "terminal/timing.h"

namespace terminal {

inline constexpr std::string_view kNoVesaMessage = "VESA driver not found!";
inline constexpr std::string_view kNoSupportMessage = "Video mode not supported!";

// VBE and BIOS mode numbers the terminal uses.
enum : uint16_t {
    kModeText = 0x03,
    kModePlanar = 0x12,
    kVbe640x400 = 0x100,
    kVbe640x480 = 0x101,
    kVbe800x600 = 0x103,
    kVbe1024x768 = 0x105,
    kVbeKeepMemory = 0x8000,
    kVbeOk = 0x004F,
};

// What VBE function 00h answered.
struct VbeInfo {
    bool answered = false;   // AX = 004Fh
    bool signature = false;  // the block begins with "VESA"
    uint8_t major = 0, minor = 0;
    uint16_t oemOffset = 0, oemSegment = 0;
};

class Video {
public:
    Video(RealMode& rm, DisplayState& display, Timing& timing) : rm_(rm), d_(display), timing_(timing) {}

    // --- callable functions --------------------------------------------------
    void GTINFO(bool lPlanar);
    bool ISVESA();
    // Current VBE mode (0 when the call fails); with a mode, sets it after.
    uint16_t VESAMODE(std::optional<uint16_t> nMode = std::nullopt);
    // Current BIOS mode; a mode other than 0 is set after.
    uint8_t VIDEOMODE(uint16_t nMode = 0);
    void VINITVIDEO(uint16_t nMode);
    void NOVESAMSG() { showTextMessage(4, 0, kNoVesaMessage); }
    void NOSUPPORT() { showTextMessage(4, 0, kNoSupportMessage); }
    // The VBE version asked afresh ("MM.mm"), empty when the call fails.
    std::string VESAVERSTR();
    // The OEM string asked afresh; nothing when the call fails.
    std::optional<std::string> VESAOEMSTR();

    // --- driver operations ---------------------------------------------------
    enum class Memory { Clear, Keep };  // what a mode set does to video memory
    void setVideoMode(uint16_t mode, Memory memory);
    uint16_t getVideoMode();
    void showTextMessage(uint8_t row, uint8_t col, std::string_view text);
    // VBE function 07h: first pixel and scan line of the display.
    void setDisplayStart(uint16_t pixel, uint16_t line);

    VbeInfo queryVbe();
    static std::string formatVersion(uint8_t major, uint8_t minor);

    // Pointers of VINITVIDEO: nothing reads them.
    struct Pointers {
        RealPointer text, graphics, biosData, vectors, seg50;
    };
    const Pointers& pointers() const { return pointers_; }

private:
    RealMode& rm_;
    DisplayState& d_;
    Timing& timing_;
    Pointers pointers_;
};

}  // namespace terminal
