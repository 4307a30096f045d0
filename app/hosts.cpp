#include <iostream>

#include "app/commands.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/sdl_host.h"

namespace app {

std::unique_ptr<host::Host> makeHost(const Options& options) {
    if (options.headless) {
        host::KeyScript script;
        if (options.script) {
            try {
                script = host::loadKeyScript(*options.script);
            } catch (const host::KeyScriptError& e) {
                std::cerr << "velksd: " << e.what() << '\n';
                return nullptr;
            }
        }
        return std::make_unique<host::HeadlessHost>(std::move(script));
    }
    host::handleStopSignals();  // before the window: a signal meanwhile ends the run at its first poll
    std::string error;
    auto window = host::SdlHost::open(error);
    if (!window) {
        if (error == host::kNoDisplay)
            std::cerr << "velksd: cannot open a window (no display); use --headless --script FILE\n";
        else
            std::cerr << "velksd: cannot open a window: " << error
                      << ". Run it headless with --headless --script FILE.\n";
        return nullptr;
    }
    return window;
}

}  // namespace app
