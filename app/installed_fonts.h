// Where the program finds the font files shipped with it, and the terminal
// options of a run that look there.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen.h"
#include "terminal/graphics_terminal.h"

namespace app {

// The fonts directory for the program at `executable`: the installed one
// (share/velksd/fonts beside its bin directory) when it exists, else the
// source tree's fonts folder when it exists (a program run from its build
// directory), else the fonts directory under the install prefix the program
// was built for, when it exists; else empty.
std::string fontDirectoryFor(const std::filesystem::path& executable);

// fontDirectoryFor the running program.
std::string fontDirectory();

// installInto(screen) with the fonts directory set.
terminal::TerminalOptions terminalOptions(platform::Screen& screen);

}  // namespace app
