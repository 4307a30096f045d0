#include "app/installed_fonts.h"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string fontDirectoryFor(const fs::path& executable) {
    std::error_code ec;
    if (!executable.empty()) {
        const fs::path installed = (executable.parent_path() / VELK_FONTS_FROM_BINDIR).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    const fs::path source = VELK_SOURCE_FONT_DIR;
    if (fs::is_directory(source, ec)) return source.string();
    // The program's own place unknown (no /proc, as in a bare chroot): where
    // the build meant to install the fonts.
    const fs::path prefix = VELK_INSTALLED_FONT_DIR;
    if (fs::is_directory(prefix, ec)) return prefix.string();
    return {};
}

std::string fontDirectory() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return fontDirectoryFor(ec ? fs::path() : executable);
}

terminal::TerminalOptions terminalOptions(platform::Screen& screen) {
    terminal::TerminalOptions options = terminal::installInto(screen);
    options.fontDirectory = fontDirectory();
    return options;
}

}  // namespace app
