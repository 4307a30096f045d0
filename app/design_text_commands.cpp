#include "app/design_text_commands.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/commands.h"
#include "designio/config.h"
#include "designio/design_text.h"
#include "designio/designfile.h"
#include "pc/dos.h"
#include "platform/files.h"

namespace app {

int convertCommand(const std::filesystem::path& directory, std::string_view input, std::string_view output,
                   std::ostream& messages) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const platform::Result<designio::DesignRecords> read = designio::readRecords(files, input);
    if (!read) {
        messages << loadFailureText(input, read.failure()) << '\n';
        return kExitFileError;
    }
    const designio::DesignRecords& design = *read;
    // Neither the input nor the settings files may be the output.
    std::vector<std::string> inputs = settingsFiles(designio::loadConfig(files).valueOr(platform::Ini()));
    inputs.insert(inputs.begin(), std::string(input));
    if (writesOverInput(dos, inputs, output, messages)) return kExitFileError;
    const bool toText = designio::isTextDesignName(output);
    if (const platform::FileResult written = designio::writeRecords(files, output, design); !written) {
        const std::string reason = written.reason();
        messages << "velksd: " << visible(output) << ": An error ocurred saving the file"
                 << (reason.empty() ? "" : ": ") << reason << '\n';
        return kExitFileError;
    }
    if (!toText && !design.info.empty()) {
        std::string dropped = design.info.function.empty() ? "" : "function";
        if (!design.info.table.empty()) dropped += dropped.empty() ? "table" : " and table";
        messages << "velksd: " << output << ": warning: a binary design has no place for the header keys of " << input
                 << "; " << dropped << " dropped\n";
    }
    messages << "velksd: " << output << ": converted " << design.count()
             << (design.count() == 1 ? " entity" : " entities") << '\n';
    return kExitDone;
}

int textCommand(const std::filesystem::path& directory, std::string_view design, std::ostream& out,
                std::ostream& messages) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const platform::Result<designio::DesignRecords> read = designio::readRecords(files, design);
    if (!read) {
        messages << loadFailureText(design, read.failure()) << '\n';
        return kExitFileError;
    }
    out << designio::textDesign(*read) << std::flush;
    if (!out) {
        messages << "velksd: standard output: write error\n";
        return kExitFileError;
    }
    return kExitDone;
}

int runConvert(const Options& options) {
    return convertCommand(std::filesystem::current_path(), options.args.at(0), options.args.at(1), std::cerr);
}

int runText(const Options& options) {
    return textCommand(std::filesystem::current_path(), options.args.at(0), std::cout, std::cerr);
}

}  // namespace app
