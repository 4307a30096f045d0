// The program's commands, one function each; main() parses the command line
// into Options and calls one of them. Each returns the process exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "host/host.h"
#include "host/screen_reader.h"

namespace app {

struct Options {
    std::string
        command;  // "", "generate", "list", "render", "demo-terminal", "import", "run", "check", "convert", "text"
    std::vector<std::string> args;        // positional arguments after the command
    std::optional<std::string> output;    // -o FILE
    std::optional<std::string> dump;      // --dump FILE (render)
    std::optional<std::string> ansi;      // --ansi FILE (render)
    bool headless = false;                // --headless
    std::optional<std::string> script;    // --script FILE
    bool recovery = false;                // --recovery (the designer run headless)
    bool noVesa = false;                  // --no-vesa
    std::optional<int> mode;              // --mode N
    std::optional<std::string> function;  // --function NAME (import, generate)
    bool strict = false;                  // --strict (import, generate)
    bool json = false;                    // --json (check)
    bool utf8 = false;                    // --utf8 (generate, import)
    bool lf = false;                      // --lf (generate)
    bool harbour = false;                 // --harbour (generate)
    bool all = false;                     // --all (import)
    std::optional<std::string> table;     // --table FILE (check, run, import)
    std::optional<long> record;           // --record N (run, with --table)
    std::optional<std::string> fields;    // --fields NAME,NAME,... (quick)
};

// The host the options ask for: the headless host driven by the key script,
// or the SDL window. Prints a message and returns null when it cannot start.
std::unique_ptr<host::Host> makeHost(const Options& options);

// The 80 x 25 text screen the design's generated code shows when it first
// waits for a key (its first READ, or its end): every cell in its colours.
// False, with the reason in `error`, when the run stops on an expression.
bool paintedScreen(const designio::EntityQueue& queue, host::ScreenText& screen, std::string& error);

int runDesigner(const Options& options);      // velksd [DESIGN]
int runDemoTerminal(const Options& options);  // velksd demo-terminal
int runGenerate(const Options& options);      // velksd generate DESIGN... [-o OUT|-] [--function NAME] [--harbour] ...
int runList(const Options& options);          // velksd list DESIGN
int runRender(const Options& options);        // velksd render DESIGN [-o FILE.png] [--dump FILE.txt] [--ansi FILE]
int runImport(const Options& options);        // velksd import SOURCE [-o DESIGN] [--function NAME] [--strict] [--utf8]
int runDesign(const Options& options);        // velksd run DESIGN
int runCheck(const Options& options);         // velksd check DESIGN [--json] [--table TABLE]
int runConvert(const Options& options);       // velksd convert IN OUT
int runText(const Options& options);          // velksd text DESIGN
int runQuick(const Options& options);         // velksd quick TABLE [-o DESIGN] [--fields NAME,...]

}  // namespace app
