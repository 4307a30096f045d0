// velksd: parses the command line and runs one command.
#include <exception>
#include <iostream>
#include <string_view>

#include "app/command_line.h"
#include "app/commands.h"
#include "host/host.h"
#include "host/key_script.h"
#include "host/replace_file.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(const app::Options&);
};

constexpr Command kCommands[] = {
    {"", &app::runDesigner},
    {"generate", &app::runGenerate},
    {"list", &app::runList},
    {"render", &app::runRender},
    {"demo-terminal", &app::runDemoTerminal},
    {"import", &app::runImport},
    {"run", &app::runDesign},
    {"check", &app::runCheck},
    {"convert", &app::runConvert},
    {"text", &app::runText},
    {"quick", &app::runQuick},
};

int run(const app::Options& options) {
    // A bad key script stops the run before the program starts.
    if (options.script) {
        try {
            host::loadKeyScript(*options.script);
        } catch (const host::KeyScriptError& e) {
            std::cerr << "velksd: " << e.what() << '\n';
            return 2;
        }
    }
    for (const Command& command : kCommands) {
        if (command.name == options.command) return command.run(options);
    }
    std::cerr << "velksd: " << options.command << " is not built yet\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    host::installTemporaryCleanup();
    const app::CommandLine line = app::parseCommandLine({argv + 1, argv + argc});
    switch (line.action) {
    case app::CommandLine::Action::Help: std::cout << app::usageText() << std::flush; return std::cout ? 0 : 1;
    case app::CommandLine::Action::Version: std::cout << app::versionText() << std::flush; return std::cout ? 0 : 1;
    case app::CommandLine::Action::Error:
        std::cerr << "velksd: " << line.error << "\nRun velksd --help for the command line.\n";
        return 2;
    case app::CommandLine::Action::Run: break;
    }
    try {
        return run(line.options);
    } catch (const host::StopRun& stop) {
        return stop.status;
    } catch (const std::exception& e) {
        std::cerr << "velksd: " << e.what() << '\n';
        return 1;
    }
}
