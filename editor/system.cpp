/*
 * Constructs each layer from the ones declared before it, so member order matters: machine, run
 * time, the terminal installed into the run time's screen with the font directory, the library,
 * then the editor.
 */
#include "editor/system.h"

namespace editor {

namespace {

terminal::TerminalOptions terminalOptions(platform::Screen& screen, const std::string& fontDirectory) {
    terminal::TerminalOptions options = terminal::installInto(screen);
    options.fontDirectory = fontDirectory;
    return options;
}

}  // namespace

System::System(host::Host& host, const SystemOptions& options)
    : machine(host, options.machine),
      rt(machine),
      gt(machine, rt, terminalOptions(rt.screen(), options.fontDirectory)),
      lib(rt, gt),
      ed(Context{rt, gt, lib, options.errors, options.keepRecovery}) {}

}  // namespace editor
