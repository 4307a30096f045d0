// The batch commands: velksd generate DESIGN [-o OUT] [--strict] [--utf8] [--lf],
// velksd list DESIGN and velksd import SOURCE [-o DESIGN] [--function NAME]
// [--strict] [--utf8].
#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "app/batch_commands.h"
#include "host/cp437.h"

namespace app {

int runGenerate(const Options& options) {
    if (options.args.empty()) {
        std::cerr << "usage: velksd generate DESIGN... [-o OUT|-] [--function NAME] [--harbour] [--strict] [--utf8] "
                     "[--lf]\n";
        return kExitUsage;
    }
    return generateCommand(std::filesystem::current_path(), options.args, options.output, std::cerr,
                           CodeFlags{options.utf8, options.lf, options.strict, options.harbour, options.function},
                           &std::cout);
}

int runImport(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd import SOURCE [-o DESIGN] [--function NAME] [--strict] [--utf8]\n";
        return kExitUsage;
    }
    return importCommand(
        std::filesystem::current_path(), options.args[0], options.output, options.function, options.strict, std::cerr,
        [](std::string_view text) { return host::cp437ToUtf8(text); }, options.utf8, &std::cout, options.all,
        options.table);
}

int runList(const Options& options) {
    if (options.args.size() != 1 || options.output) {
        std::cerr << "usage: velksd list DESIGN\n";
        return kExitUsage;
    }
    // The lines are code page 437; the terminal reads UTF-8. Every byte of a
    // line is a glyph, control bytes included.
    int status = listCommand(std::filesystem::current_path(), options.args[0], std::cout, std::cerr,
                             [](std::string_view line) { return host::cp437ToUtf8(line); });
    std::cout << std::flush;
    if (!std::cout) {
        std::cerr << "velksd: standard output: write error\n";
        return kExitFileError;
    }
    return status;
}

}  // namespace app
