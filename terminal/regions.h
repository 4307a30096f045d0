// Screen region save and restore: a rectangle of character cells saved as
// pixels into a file with a unique name in the root of drive C, one band of
// 16 pixel rows per character row in the native block format. The caller
// keeps the file's name and restores the same rectangle size from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pc/dos.h"
#include "terminal/display.h"
#include "terminal/mouse.h"
#include "terminal/primitives.h"
#include "terminal/realmode.h"

namespace terminal {

// Where region files are made: the run's scratch directory.
inline constexpr std::string_view kRegionDirectory = pc::kScratchDrive;
inline constexpr int kRegionNameSize = 12;

class Regions {
public:
    Regions(RealMode& rm, DisplayState& display, Primitives& primitives, Mouse& mouse, std::span<uint8_t> scratchRow)
        : rm_(rm), d_(display), px_(primitives), mouse_(mouse), scratch_(scratchRow) {}

    // --- terminal operations (cells) ----------------------------------------
    int regionSaveSize(int, int, int, int) const { return kRegionNameSize; }
    // Leaves the file's full path, NUL-terminated, in `nameBuffer`; just
    // "c:\" when the file cannot be made.
    void saveRegion(int top, int left, int bottom, int right, std::array<char, kRegionNameSize>& nameBuffer);
    // Draws the rectangle from the file; the file stays.
    void restoreRegion(int top, int left, int bottom, int right, std::string_view name);

    // Bytes of one band of a rectangle `cells` wide.
    size_t bandBytes(int left, int right) const;

    // --- callable functions --------------------------------------------------
    std::string SAVESCREEN(std::optional<int> nTop = {}, std::optional<int> nLeft = {}, std::optional<int> nBottom = {},
                           std::optional<int> nRight = {});
    void RESTSCREEN(std::optional<int> nTop = {}, std::optional<int> nLeft = {}, std::optional<int> nBottom = {},
                    std::optional<int> nRight = {}, std::string_view cName = {}, bool lDelete = true);
    // Deletes the file: 0 when done, else the DOS error code.
    int DELSCREEN(std::string_view cName);
    bool ISGTACTIVE() const { return regionSaveSize(0, 0, d_.maxRow, d_.maxCol) == kRegionNameSize; }

private:
    RealMode& rm_;
    DisplayState& d_;
    Primitives& px_;
    Mouse& mouse_;
    std::span<uint8_t> scratch_;
};

}  // namespace terminal
