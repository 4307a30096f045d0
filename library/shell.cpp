#include "library/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <vector>

#include "library/colours.h"
#include "library/library.h"

extern char** environ;

namespace library {

namespace {

constexpr const char* kDefaultShell = "/bin/sh";

// SIGINT and SIGQUIT ignored for a scope: the shell shares our terminal, so
// Ctrl+C there must not end the program.
class TerminalSignalsIgnored {
public:
    TerminalSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~TerminalSignalsIgnored() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    TerminalSignalsIgnored(const TerminalSignalsIgnored&) = delete;
    TerminalSignalsIgnored& operator=(const TerminalSignalsIgnored&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
};

// One cell of the graphics screen read back against the glyphs of a font.
std::optional<uint8_t> matchGlyph(std::span<const uint8_t> glyphs, int height, const std::array<uint8_t, 128>& cell,
                                  uint8_t fg) {
    if (height <= 0 || height > 16 || glyphs.size() < size_t(256 * height)) return std::nullopt;
    std::array<uint8_t, 16> rows{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (cell[size_t(y * 8 + x)] == fg) rows[size_t(y)] |= uint8_t(0x80 >> x);
    for (int y = height; y < 16; ++y)
        if (rows[size_t(y)] != 0) return std::nullopt;
    // Printable codes first, so a blank reads as 20h rather than 00h.
    for (int k = 0; k < 256; ++k) {
        const uint8_t code = uint8_t((k + 0x20) & 0xFF);
        bool same = true;
        for (int y = 0; y < height && same; ++y)
            same = glyphs[size_t(code) * size_t(height) + size_t(y)] == rows[size_t(y)];
        if (same) return code;
    }
    return std::nullopt;
}

// The character a cell of the graphics screen shows, matched against the
// current font, then the other slots; a blank when none matches.
char graphicsCellChar(terminal::GraphicsTerminal& gt, int row, int col) {
    if (row < 0 || col < 0 || row > gt.maxRow() || col > gt.maxCol()) return ' ';
    const bool visible = gt.MOUSECURSO(false);
    std::array<uint8_t, 128> cell{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            cell[size_t(y * 8 + x)] = gt.VESAGETPIX(uint16_t(row * 16 + y), uint16_t(col * 8 + x));
    gt.MOUSECURSO(visible);

    // The colours, the one with fewer pixels first (the likely foreground).
    std::array<int, 256> count{};
    std::vector<uint8_t> colours;
    for (uint8_t p : cell)
        if (count[p]++ == 0) colours.push_back(p);
    if (colours.size() == 1) return ' ';
    if (colours.size() != 2) return ' ';
    if (count[colours[1]] < count[colours[0]]) std::swap(colours[0], colours[1]);

    terminal::TextRenderer& text = gt.text();
    const int current = text.currentFont();
    std::vector<int> slots{current};
    if (current >= 0 && current <= 2)
        for (int slot = 0; slot <= 2; ++slot)
            if (slot != current) slots.push_back(slot);
    std::optional<uint8_t> found;
    for (int slot : slots) {
        if (slot != current) text.selectFont(slot);
        for (uint8_t fg : colours) {
            found = matchGlyph(text.fontGlyphs(), text.fontHeight(), cell, fg);
            if (found) break;
        }
        if (found) break;
    }
    text.selectFont(current);
    return found ? char(*found) : ' ';
}

}  // namespace

int DOSSHELL(Library& lib) {
    if (!isatty(STDIN_FILENO)) {
        std::cerr << "velksd: no shell: standard input is not a terminal\n";
        return -1;
    }
    std::string shell = lib.runtime().process().getenv("SHELL");
    if (shell.empty()) shell = kDefaultShell;
    char* argv[] = {shell.data(), nullptr};

    TerminalSignalsIgnored ignored;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::fflush(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, shell.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        std::cerr << "velksd: cannot run the shell " << shell << '\n';
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SCREEN(Library& lib, std::string_view cPattern, std::optional<std::string_view> cColor) {
    // An empty pattern never grows to a row's width.
    if (cPattern.empty()) return;
    platform::Screen& screen = lib.screen();
    const size_t width = size_t(std::max(screen.maxcol() + 1, 0));
    std::string line(cPattern);
    while (line.size() < width) line += cPattern;
    for (int r = 0; r <= screen.maxrow(); ++r) {
        std::string tail = line.substr(width);
        line.resize(width);
        screen.say(r, 0, line, cColor);
        line = tail + line;
    }
}

void NEWBOX(Library& lib, const NewBoxArgs& box) {
    terminal::GraphicsTerminal& gt = lib.terminal();
    const int attribute = color2num(box.cColor, gt.context());
    terminal::GraphicsTerminal::BoxArgs args{box.nTop,   box.nLeft,  box.nBottom, box.nRight,
                                             box.cTitle, box.cFrame, box.lShadow, box.cColor};
    gt.OTHERBOX(args, box.nSteps.value_or(10), box.nDelay.value_or(10), attribute);
}

std::string GETCHAR(Library& lib, int nRow, int nCol) {
    platform::Terminal& terminal = lib.screen().terminal();
    if (&terminal == static_cast<platform::Terminal*>(&lib.terminal()))
        return std::string(1, graphicsCellChar(lib.terminal(), nRow, nCol));
    // A character grid's saved cell begins with its character.
    const std::string saved = terminal.saveRegion(nRow, nCol, nRow, nCol);
    return std::string(1, saved.empty() ? ' ' : saved[0]);
}

}  // namespace library
