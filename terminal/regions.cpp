#include "terminal/regions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace terminal {

namespace {

// A rectangle never reaches past the 16-bit pixel space: 8192 cells across,
// 4096 rows of cells down.
constexpr long long kMaxCells = 65536 / 8;
constexpr long long kMaxRows = 65536 / 16;

// Last row of cells a region operation goes through.
long long lastRow(int top, int bottom) { return std::min<long long>(bottom, (long long)top + kMaxRows - 1); }

// Pixel columns of a cell rectangle, as 16-bit coordinates.
uint16_t pixelLeft(int left) { return uint16_t(unsigned(left) * 8u); }
uint16_t pixelRight(int right) { return uint16_t(unsigned(right) * 8u + 7u); }

// Band buffer: scratchRow, or a larger block for a band wider than it.
std::span<uint8_t> bandBuffer(std::span<uint8_t> scratch, std::vector<uint8_t>& spare, size_t bytes) {
    if (bytes <= scratch.size()) return scratch.first(bytes);
    spare.assign(bytes, 0);
    return spare;
}

}  // namespace

size_t Regions::bandBytes(int left, int right) const {
    long long cells = std::clamp((long long)right - left + 1, 0LL, kMaxCells);
    size_t width = size_t(cells) * 8;
    return d_.planarMode ? 8 * width : 16 * width;
}

void Regions::saveRegion(int top, int left, int bottom, int right, std::array<char, kRegionNameSize>& nameBuffer) {
    uint16_t bank = d_.currentBank;
    bool wasVisible = mouse_.cursorVisible();
    mouse_.hideMouseCursor();

    nameBuffer.fill(0);
    std::memcpy(nameBuffer.data(), kRegionDirectory.data(), kRegionDirectory.size());
    pc::Dos& dos = rm_.dos();
    std::string path;
    int handle = dos.createUnique(kRegionDirectory, path);
    if (handle >= 0) {
        size_t n = std::min(path.size(), nameBuffer.size() - 1);
        std::memcpy(nameBuffer.data(), path.data(), n);
        std::vector<uint8_t> spare;
        const size_t bytes = bandBytes(left, right);
        std::span<uint8_t> band = bandBuffer(scratch_, spare, bytes);
        for (long long row = top, last = lastRow(top, bottom); row <= last; ++row) {
            uint16_t y = uint16_t((unsigned long long)row * 16u);
            px_.getBlock(y, pixelLeft(left), uint16_t(y + 15), pixelRight(right), band);
            dos.write(handle, band.data(), band.size());
        }
        dos.close(handle);
    }

    if (wasVisible) mouse_.showMouseCursor();
    px_.selectBank(bank);
}

void Regions::restoreRegion(int top, int left, int bottom, int right, std::string_view name) {
    uint16_t bank = d_.currentBank;
    bool wasVisible = mouse_.cursorVisible();
    mouse_.hideMouseCursor();

    pc::Dos& dos = rm_.dos();
    int handle = name.empty() ? -1 : dos.open(name, pc::kDosRead);
    if (handle > 0) {
        std::vector<uint8_t> spare;
        const size_t bytes = bandBytes(left, right);
        std::span<uint8_t> band = bandBuffer(scratch_, spare, bytes);
        for (long long row = top, last = lastRow(top, bottom); row <= last; ++row) {
            uint16_t y = uint16_t((unsigned long long)row * 16u);
            dos.read(handle, band.data(), band.size());  // a short file leaves the rest as it was
            px_.putBlock(y, pixelLeft(left), uint16_t(y + 15), pixelRight(right), band);
        }
        dos.close(handle);
    }

    if (wasVisible) mouse_.showMouseCursor();
    px_.selectBank(bank);
}

std::string Regions::SAVESCREEN(std::optional<int> nTop, std::optional<int> nLeft, std::optional<int> nBottom,
                                std::optional<int> nRight) {
    std::array<char, kRegionNameSize> name{};
    saveRegion(nTop.value_or(0), nLeft.value_or(0), nBottom.value_or(d_.maxRow), nRight.value_or(d_.maxCol), name);
    return std::string(name.data());
}

void Regions::RESTSCREEN(std::optional<int> nTop, std::optional<int> nLeft, std::optional<int> nBottom,
                         std::optional<int> nRight, std::string_view cName, bool lDelete) {
    restoreRegion(nTop.value_or(0), nLeft.value_or(0), nBottom.value_or(d_.maxRow), nRight.value_or(d_.maxCol), cName);
    if (lDelete && !cName.empty()) rm_.dos().remove(cName);
}

int Regions::DELSCREEN(std::string_view cName) {
    pc::Dos& dos = rm_.dos();
    if (cName.empty()) return pc::kDosFileNotFound;
    return dos.remove(cName) ? 0 : dos.lastError();
}

}  // namespace terminal
