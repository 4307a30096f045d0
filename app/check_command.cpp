#include "app/check_command.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/batch_commands.h"
#include "designio/check.h"
#include "designio/designfile.h"
#include "host/cp437.h"
#include "pc/dos.h"
#include "platform/files.h"

namespace app {

namespace {

// Code page 437 text for a terminal or a JSON reader, which read UTF-8. The
// design's name came from the command line and is printed as it was given.
std::string utf8(std::string_view text) {
    std::string out;
    for (char c : text) host::appendUtf8(out, host::cp437ToUnicode(uint8_t(c)));
    return out;
}

struct CheckedDesign {
    designio::EntityQueue queue;
    std::vector<designio::Finding> findings;
};

std::optional<CheckedDesign> checkFile(const std::filesystem::path& directory, std::string_view design) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    CheckedDesign checked;
    if (!designio::readDesign(files, design, checked.queue)) return std::nullopt;
    checked.findings = designio::checkDesign(checked.queue);
    return checked;
}

}  // namespace

std::optional<size_t> printDesignErrors(const std::filesystem::path& directory, std::string_view design,
                                        std::ostream& out) {
    const std::optional<CheckedDesign> checked = checkFile(directory, design);
    if (!checked) return std::nullopt;
    for (const designio::Finding& f : checked->findings) {
        if (f.severity == designio::Finding::Severity::Error)
            out << design << utf8(designio::findingLine("", checked->queue, f)) << '\n';
    }
    return designio::errorCount(checked->findings);
}

int checkCommand(const std::filesystem::path& directory, std::string_view design, bool json, std::ostream& out,
                 std::ostream& messages) {
    const std::optional<CheckedDesign> checked = checkFile(directory, design);
    if (!checked) {
        messages << "velksd: " << design << ": An error ocurred loading the file\n";
        return kExitFileError;
    }
    if (json) {
        out << designio::findingsJson(design, checked->queue, checked->findings, utf8) << '\n';
    } else {
        for (const designio::Finding& f : checked->findings)
            out << design << utf8(designio::findingLine("", checked->queue, f)) << '\n';
    }
    out.flush();
    if (!out) {
        messages << "velksd: standard output: write error\n";
        return kExitFileError;
    }
    return designio::errorCount(checked->findings) ? 1 : kExitDone;
}

int runCheck(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd check DESIGN [--json]\n";
        return kExitUsage;
    }
    return checkCommand(std::filesystem::current_path(), options.args[0], options.json, std::cout, std::cerr);
}

}  // namespace app
