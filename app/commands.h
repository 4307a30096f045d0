// The program's commands, one function each; main() parses the command line
// into Options and calls one of them. Each returns the process exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace app {

struct Options {
    std::string command;               // "", "generate", "list", "render", "demo-terminal", "import", "run", "check"
    std::vector<std::string> args;     // positional arguments after the command
    std::optional<std::string> output; // -o FILE
    std::optional<std::string> dump;   // --dump FILE (render)
    std::optional<std::string> ansi;   // --ansi FILE (render)
    bool headless = false;             // --headless
    std::optional<std::string> script; // --script FILE
    bool noVesa = false;               // --no-vesa
    std::optional<int> mode;           // --mode N
    std::optional<std::string> function;  // --function NAME (import)
    bool strict = false;               // --strict (import, generate)
    bool json = false;                 // --json (check)
    bool utf8 = false;                 // --utf8 (generate, import)
    bool lf = false;                   // --lf (generate)
    std::optional<std::string> table;  // --table FILE (check, run, import)
    std::optional<long> record;        // --record N (run, with --table)
    std::optional<std::string> fields; // --fields NAME,NAME,... (quick)
};

// The host the options ask for: the headless host driven by the key script,
// or the SDL window. Prints a message and returns null when it cannot start.
std::unique_ptr<host::Host> makeHost(const Options& options);

int runDesigner(const Options& options);      // velksd [DESIGN]
int runDemoTerminal(const Options& options);  // velksd demo-terminal
int runGenerate(const Options& options);      // velksd generate DESIGN [-o OUT] [--strict] [--utf8] [--lf]
int runList(const Options& options);          // velksd list DESIGN
int runRender(const Options& options);        // velksd render DESIGN [-o FILE.png] [--dump FILE.txt] [--ansi FILE]
int runImport(const Options& options);        // velksd import SOURCE [-o DESIGN] [--function NAME] [--strict] [--utf8]
int runDesign(const Options& options);        // velksd run DESIGN
int runCheck(const Options& options);         // velksd check DESIGN [--json] [--table TABLE]
int runQuick(const Options& options);         // velksd quick TABLE [-o DESIGN] [--fields NAME,...]

}  // namespace app
