#include "app/check_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/batch_commands.h"
#include "app/table_files.h"
#include "designio/table_binding.h"
#include "designio/check.h"
#include "designio/config.h"
#include "designio/designfile.h"
#include "host/cp437.h"
#include "pc/dos.h"
#include "platform/files.h"

namespace app {

namespace {

// Code page 437 text for a terminal or a JSON reader, which read UTF-8. The
// design's name came from the command line and is printed as it was given.
std::string utf8(std::string_view text) { return host::cp437ToUtf8(text); }

// A finding as a line: "DESIGN:3 Say/Get 6,8: ..." and, for a text design,
// where the entity stands: "DESIGN:LINE: 3 Say/Get 6,8: ...".
std::string findingText(std::string_view design, const designio::EntityQueue& queue, const designio::Finding& f,
                        const std::vector<size_t>& lines) {
    std::string text = utf8(designio::findingLine("", queue, f));
    if (f.entity >= 1 && f.entity <= lines.size()) text.replace(0, 1, ":" + std::to_string(lines[f.entity - 1]) + ": ");
    return visible(design) + text;
}

}  // namespace

size_t printDesignErrors(std::string_view design, const designio::EntityQueue& queue, std::ostream& out,
                         const std::vector<size_t>& lines) {
    const std::vector<designio::Finding> findings = designio::checkDesign(queue);
    for (const designio::Finding& f : findings) {
        if (f.severity == designio::Finding::Severity::Error) out << findingText(design, queue, f, lines) << '\n';
    }
    return designio::errorCount(findings);
}

int checkCommand(const std::filesystem::path& directory, std::string_view design, bool json, std::ostream& out,
                 std::ostream& messages, const std::optional<std::string>& table) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const platform::Result<designio::DesignFile> loaded = designio::readDesignFile(files, design);
    if (!loaded) {
        messages << loadFailureText(design, loaded.failure()) << '\n';
        return kExitFileError;
    }
    const designio::EntityQueue& queue = loaded->aQueue;
    const designio::DesignInfo& info = loaded->info;
    const std::vector<size_t>& lines = loaded->lines;
    std::vector<designio::Finding> findings = designio::checkDesign(queue);
    // --table, else the table the design names (a text design's header, then
    // TABLE= in velksd.ini).
    std::string named = table.value_or(info.table);
    if (named.empty()) named = designio::tableSetting(designio::loadConfig(files).valueOr(platform::Ini()));
    if (!named.empty()) {
        platform::TableStructure structure;
        if (!loadTable(files, named, structure, messages)) return kExitFileError;
        // The table's findings join each entity's own, errors first.
        for (designio::Finding& f : designio::checkAgainstTable(queue, structure)) findings.push_back(std::move(f));
        std::stable_sort(findings.begin(), findings.end(), [](const designio::Finding& a, const designio::Finding& b) {
            return a.entity != b.entity ? a.entity < b.entity : a.severity < b.severity;
        });
    }
    if (json) {
        out << designio::findingsJson(design, queue, findings, utf8, lines) << '\n';
    } else {
        for (const designio::Finding& f : findings) out << findingText(design, queue, f, lines) << '\n';
    }
    out.flush();
    if (!out) {
        messages << "velksd: standard output: write error\n";
        return kExitFileError;
    }
    return designio::errorCount(findings) ? 1 : kExitDone;
}

int runCheck(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd check DESIGN [--json]\n";
        return kExitUsage;
    }
    return checkCommand(std::filesystem::current_path(), options.args[0], options.json, std::cout, std::cerr,
                        options.table);
}

}  // namespace app
