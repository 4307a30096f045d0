#include "app/batch_commands.h"

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "designio/codegen.h"
#include "designio/config.h"
#include "designio/designfile.h"
#include "designio/importer.h"
#include "platform/replacing_file.h"
#include "platform/strings.h"
#include "pc/dos.h"
#include "platform/files.h"

namespace app {

using namespace designio;

namespace {

// The name up to its first dot (directories kept) plus `extension`.
std::string withExtension(std::string_view name, std::string_view extension) {
    size_t base = name.find_last_of("\\/:");
    base = base == std::string_view::npos ? 0 : base + 1;
    size_t dot = name.find('.', base);
    return std::string(name.substr(0, dot)) + std::string(extension);
}

}  // namespace

std::string defaultCodeName(std::string_view design) { return withExtension(design, ".PRG"); }

std::string defaultDesignName(std::string_view source) { return withExtension(source, ".PRF"); }

namespace {

constexpr std::string_view kLoadFailed = "An error ocurred loading the file";
constexpr std::string_view kSaveFailed = "An error ocurred saving the file";

void say(std::ostream& messages, std::string_view file, std::string_view text) {
    messages << "velksd: " << file << ": " << text << '\n';
}

}  // namespace

int generateCommand(const std::filesystem::path& directory, std::string_view design,
                    const std::optional<std::string>& output, std::ostream& messages) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const platform::Ini ini = loadConfig(files);
    EntityQueue queue;
    if (!readDesign(files, design, queue, {}, SayTexts::Skip)) {
        say(messages, design, kLoadFailed);
        return kExitFileError;
    }
    say(messages, design, "The file has been loaded");
    const std::string target = output ? *output : defaultCodeName(design);
    const std::string code = generateCode(queue, codeSettings(ini, files));
    if (!platform::replaceFile(files, platform::rtrim(target), code)) {
        say(messages, target, kSaveFailed);
        return kExitFileError;
    }
    say(messages, target, "The code has been generated");
    return kExitDone;
}

int listCommand(const std::filesystem::path& directory, std::string_view design, std::ostream& out,
                std::ostream& messages, const std::function<std::string(std::string_view)>& encode) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    EntityQueue queue;
    if (!readDesign(files, design, queue)) {
        say(messages, design, kLoadFailed);
        return kExitFileError;
    }
    for (const Entity& e : queue) {
        const std::string line = queueLine(e);
        out << (encode ? encode(line) : line) << '\n';
    }
    return out.good() ? kExitDone : kExitFileError;
}

int importCommand(const std::filesystem::path& directory, std::string_view source,
                  const std::optional<std::string>& output, const std::optional<std::string>& function, bool strict,
                  std::ostream& messages, const std::function<std::string(std::string_view)>& encode) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const std::string sourceName(source);
    int handle = files.fopen(sourceName, platform::kFoRead | platform::kFoDenyNone);
    if (handle < 0) {
        messages << "velksd: " << sourceName << ": An error ocurred loading the file\n";
        return kExitFileError;
    }
    std::string text;
    const long size = files.fseek(handle, 0, platform::kFsEnd);
    files.fseek(handle, 0, platform::kFsSet);
    const bool read = size >= 0 && files.fread(handle, text, size) == size;
    files.fclose(handle);
    if (!read) {
        messages << "velksd: " << sourceName << ": An error ocurred loading the file\n";
        return kExitFileError;
    }

    // The code before the first FUNCTION or PROCEDURE bears the file's name.
    const std::string base = withExtension(sourceName, "");
    const size_t slash = base.find_last_of("\\/:");
    const std::string program = platform::upper(slash == std::string::npos ? base : base.substr(slash + 1));
    ImportResult result = importSource(text, program, function);
    text = std::string();
    if (!result.found) {
        messages << "velksd: " << sourceName << ": no function " << *function << "\n";
        return kExitFileError;
    }
    // Skips and changes by line; a skip before a change on the same line.
    std::vector<std::pair<long, std::string>> report;
    for (const ImportSkip& skip : result.skips) {
        std::string line = "skipped: " + (encode ? encode(skip.statement) : skip.statement);
        if (!skip.reason.empty()) line += " (" + skip.reason + ')';
        report.emplace_back(skip.line, std::move(line));
    }
    for (const ImportChange& change : result.changes)
        report.emplace_back(change.line, "changed: " + (encode ? encode(change.text) : change.text));
    std::stable_sort(report.begin(), report.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, note] : report) messages << sourceName << ':' << line << ": " << note << '\n';
    if (strict && !result.skips.empty()) {
        messages << "velksd: " << sourceName << ": skipped " << result.skips.size()
                 << " statements; --strict: no design written\n";
        return kExitFileError;
    }

    const std::string target = output ? *output : defaultDesignName(sourceName);
    if (!writeDesign(files, target, result.aQueue)) {
        messages << "velksd: " << target << ": An error ocurred saving the file\n";
        return kExitFileError;
    }
    messages << "velksd: " << target << ": imported " << result.aQueue.size() << " entities, skipped "
             << result.skips.size() << " statements";
    if (!result.changes.empty()) messages << ", noted " << result.changes.size() << " changes";
    messages << '\n';
    return kExitDone;
}

}  // namespace app
