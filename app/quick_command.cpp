#include "app/quick_command.h"

#include <iostream>
#include <vector>

#include "app/batch_commands.h"
#include "app/commands.h"
#include "app/table_files.h"
#include "designio/designfile.h"
#include "designio/quick_screen.h"
#include "pc/dos.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace app {

namespace {

std::vector<std::string> splitNames(std::string_view list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (std::string name = platform::alltrim(list.substr(start, comma - start)); !name.empty())
            names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

int quickCommand(const std::filesystem::path& directory, std::string_view table,
                 const std::optional<std::string>& output, const std::optional<std::string>& fields,
                 std::ostream& messages) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    platform::TableStructure structure;
    if (!loadTable(files, table, structure, messages)) return kExitFileError;

    std::vector<std::string> chosen;
    if (fields) {
        chosen = splitNames(*fields);
        if (chosen.empty()) {
            messages << "velksd: --fields: no field named\n";
            return kExitUsage;
        }
    }
    std::vector<std::string> unknown;
    const designio::QuickScreen screen = designio::quickScreen(structure, designio::tableTitle(table), chosen, unknown);
    if (!unknown.empty()) {
        messages << "velksd: " << table << ": no field " << joined(unknown) << "; nothing written\n";
        return kExitFileError;
    }
    if (screen.placed.empty()) {
        messages << "velksd: " << table << ": no field a screen can edit; nothing written\n";
        return kExitFileError;
    }

    const std::string target = platform::rtrim(output ? *output : defaultDesignName(table));
    const auto in = dos.identify(table);
    const auto out = dos.identify(target);
    if (in && out && *in == *out) {
        messages << "velksd: " << target << ": is the input " << table << "; nothing written\n";
        return kExitFileError;
    }
    // The default name never replaces a design: -o says so on purpose.
    if (!output && out) {
        messages << "velksd: " << target << ": exists; nothing written (name the design with -o)\n";
        return kExitFileError;
    }
    for (const std::string& f : screen.notOffered)
        messages << "velksd: " << table << ": field " << f << " is of a type a screen does not edit; left out\n";
    if (!screen.left.empty())
        messages << "velksd: " << table << ": " << screen.left.size()
                 << (screen.left.size() == 1 ? " field does" : " fields do")
                 << " not fit on the screen: " << joined(screen.left) << '\n';
    if (platform::FileResult written = designio::writeDesign(files, target, screen.aQueue); !written) {
        messages << "velksd: " << target << ": An error ocurred saving the file";
        if (const std::string reason = written.reason(); !reason.empty()) messages << ": " << reason;
        messages << '\n';
        return kExitFileError;
    }
    messages << "velksd: " << target << ": " << screen.placed.size()
             << (screen.placed.size() == 1 ? " field" : " fields") << " of " << table << '\n';
    return kExitDone;
}

int runQuick(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd quick TABLE [-o DESIGN] [--fields NAME,NAME,...]\n";
        return kExitUsage;
    }
    return quickCommand(std::filesystem::current_path(), options.args[0], options.output, options.fields, std::cerr);
}

}  // namespace app
