#include "terminal/fontfiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <span>
#include <vector>

namespace terminal {

namespace {
constexpr uint8_t kOpenShared = pc::kDosRead | pc::kDosDenyNone;  // open mode 40h

bool isFile(pc::Dos& dos, std::string_view name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dos.hostPath(name), ec);
}
}  // namespace

std::optional<std::string> findFontFile(pc::Dos& dos, std::string_view fontDirectory, std::string_view cFile) {
    if (isFile(dos, cFile)) return std::string(cFile);
    return shippedFontFile(dos, fontDirectory, cFile);
}

std::optional<std::string> shippedFontFile(pc::Dos& dos, std::string_view fontDirectory, std::string_view cFile) {
    const bool bareName = !cFile.empty() && cFile.find_first_of("/\\:") == std::string_view::npos;
    if (!bareName || fontDirectory.empty()) return std::nullopt;
    std::string shipped(fontDirectory);
    if (shipped.back() != '/') shipped += '/';
    shipped += cFile;
    if (isFile(dos, shipped)) return shipped;
    return std::nullopt;
}

int loadFontFile(pc::Dos& dos, TextRenderer& text, std::string_view cFile) {
    int handle = dos.open(cFile, kOpenShared);
    std::array<uint8_t, kUserFontSize> block{};
    int result = -1;
    if (handle >= 0) {
        if (dos.read(handle, block.data(), block.size()) == long(block.size())) {
            text.loadUserFont(block);
            result = 0;
        }
        dos.close(handle);
    }
    return result;
}

void showFicIcon(pc::Dos& dos, Primitives& px, DisplayState& display, uint16_t nY, uint16_t nX,
                 std::string_view cFile) {
    uint16_t bank = display.currentBank;
    int handle = dos.open(cFile, kOpenShared);
    if (handle >= 0) {
        std::array<uint8_t, kFicHeaderSize> header{};
        dos.read(handle, header.data(), header.size());
        if (header[0] == 'F' && header[1] == 'I' && header[2] == 'C') {
            uint16_t rows = uint16_t(header[3] | (header[4] << 8));
            uint16_t width = uint16_t(header[5] | (header[6] << 8));
            std::vector<uint8_t> row(width, 0);
            // Only the part on the screen is drawn, so a header that claims
            // a huge icon costs no more than a screenful of pixels.
            const uint16_t right = uint16_t(nX + width - 1);
            size_t visible = right < nX ? 0 : width;
            if (display.screenWidth != 0)
                visible = nX >= display.screenWidth ? 0 : std::min<size_t>(visible, size_t(display.screenWidth - nX));
            bool more = true;  // a short read found the end; later reads would find nothing
            for (int i = 0; i < rows && width > 0; ++i) {
                // A short file repeats what the row holds.
                if (more) more = dos.read(handle, row.data(), row.size()) == long(row.size());
                const uint16_t y = uint16_t(nY + i);
                if (visible == 0 || (display.screenHeight != 0 && y >= display.screenHeight)) continue;
                px.writePixelBlock(y, nX, y, uint16_t(nX + visible - 1), std::span(row).first(visible));
            }
        }
        dos.close(handle);
    }
    px.selectBank(bank);
}

void showWindowsIcon(pc::Dos& dos, Primitives& px, std::string_view cFile, uint16_t nY, uint16_t nX) {
    int handle = dos.open(cFile, kOpenShared);
    if (handle < 0) return;
    std::array<uint8_t, kIconBitsSize> bits{};
    std::array<uint8_t, 32> row{};
    if (dos.seek(handle, kIconBitsOffset, pc::kDosSeekSet) >= 0) dos.read(handle, bits.data(), bits.size());
    for (int k = 0; k < 32; ++k) {
        for (int b = 0; b < 16; ++b) {
            uint8_t v = bits[size_t(16 * k + b)];
            row[size_t(2 * b)] = uint8_t(v >> 4);
            row[size_t(2 * b + 1)] = uint8_t(v & 0x0F);
        }
        px.writePixelBlock(uint16_t(nY - k), nX, uint16_t(nY - k), uint16_t(nX + 31), row);
    }
    dos.close(handle);
}

}  // namespace terminal
