// The command line:
//   velksd [--no-vesa] [DESIGN]
//   velksd --headless --script FILE [--recovery] [--no-vesa] [DESIGN]
//   velksd generate DESIGN... [-o OUT|-] [--function NAME] [--harbour] [--strict] [--utf8] [--lf]
//   velksd list DESIGN
//   velksd render DESIGN [-o FILE.png] [--dump FILE.txt] [--ansi FILE]   (at least one)
//   velksd demo-terminal [--headless --script FILE] [--no-vesa] [--mode N]
//   velksd import SOURCE [-o DESIGN|-] [--function NAME] [--strict] [--utf8]
//   velksd import SOURCE --all -o FOLDER [--strict] [--utf8]
//   velksd run DESIGN [--headless --script FILE]
//   velksd check DESIGN [--json]
//   velksd convert IN OUT, velksd text DESIGN
//   velksd --help (or help), velksd --version
// Options may stand anywhere after the command; "--" ends them; an option's
// value may follow it or be joined with '=' (--script=FILE, --mode=18).
#pragma once

#include <string>
#include <vector>

#include "app/commands.h"

namespace app {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    std::string error;  // for Error: what was wrong, one line
};

// Parses the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
const char* usageText();

// The text --version prints.
const char* versionText();

}  // namespace app
