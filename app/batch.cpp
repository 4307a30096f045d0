// The batch commands: velksd generate DESIGN [-o OUT] [--strict], velksd list DESIGN and
// velksd import SOURCE [-o DESIGN] [--function NAME] [--strict].
#include <filesystem>
#include <iostream>

#include "app/check_command.h"
#include "app/commands.h"
#include "designio/batch.h"
#include "host/cp437.h"

namespace app {

int runGenerate(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd generate DESIGN [-o OUT] [--strict]\n";
        return designio::kExitUsage;
    }
    // The code is written all the same unless --strict: the errors are told first.
    const std::filesystem::path directory = std::filesystem::current_path();
    const std::optional<size_t> errors = printDesignErrors(directory, options.args[0], std::cerr);
    if (options.strict && errors.value_or(0) > 0) {
        std::cerr << "velksd: " << options.args[0] << ": " << *errors
                  << (*errors == 1 ? " error" : " errors") << "; --strict: no code written\n";
        return designio::kExitFileError;
    }
    return designio::generateCommand(directory, options.args[0], options.output, std::cerr);
}

namespace {

// Code page 437 text for the terminal, which reads UTF-8: every byte a glyph.
std::string utf8(std::string_view text) {
    std::string out;
    for (char c : text) host::appendUtf8(out, host::cp437ToUnicode(uint8_t(c)));
    return out;
}

}  // namespace

int runImport(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd import SOURCE [-o DESIGN] [--function NAME] [--strict]\n";
        return designio::kExitUsage;
    }
    return designio::importCommand(std::filesystem::current_path(), options.args[0], options.output,
                                   options.function, options.strict, std::cerr, utf8);
}

int runList(const Options& options) {
    if (options.args.size() != 1 || options.output) {
        std::cerr << "usage: velksd list DESIGN\n";
        return designio::kExitUsage;
    }
    // The lines are code page 437; the terminal reads UTF-8. Every byte of a
    // line is a glyph, control bytes included.
    int status = designio::listCommand(std::filesystem::current_path(), options.args[0], std::cout, std::cerr,
                                       [](std::string_view line) {
                                           std::string text;
                                           for (char c : line) host::appendUtf8(text, host::cp437ToUnicode(uint8_t(c)));
                                           return text;
                                       });
    std::cout << std::flush;
    if (!std::cout) {
        std::cerr << "velksd: standard output: write error\n";
        return designio::kExitFileError;
    }
    return status;
}

}  // namespace app
