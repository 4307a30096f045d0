// Everything one run of the designer stands on, wired bottom up: the
// modelled PC over a host, the run time, the graphics terminal, the library
// and the editor. The program, its benchmarks and its test rigs build it the
// same way.
#pragma once

#include <iosfwd>
#include <string>

#include "editor/editor.h"
#include "library/library.h"
#include "pc/machine.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace host {
class Host;
}

namespace editor {

struct SystemOptions {
    pc::MachineOptions machine = {};
    std::string fontDirectory = {};  // the fonts installed with the program; "": the current directory only
    std::ostream* errors = nullptr;  // where failures at exit go; null: standard error
    bool keepRecovery = false;       // keep a recovery file of unsaved work
};

struct System {
    explicit System(host::Host& host, const SystemOptions& options = {});
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    pc::Machine machine;
    platform::Runtime rt;
    terminal::GraphicsTerminal gt;
    library::Library lib;
    Editor ed;
};

}  // namespace editor
