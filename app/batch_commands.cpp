#include "app/batch_commands.h"

#include "app/check_command.h"
#include "app/table_files.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <ostream>
#include <utility>
#include <vector>

#include "designio/codegen.h"
#include "designio/config.h"
#include "designio/designfile.h"
#include "designio/importer.h"
#include "platform/codepage.h"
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

std::string loadFailureText(std::string_view design, const platform::FileResult& result) {
    std::string text = "velksd: " + std::string(design);
    if (result.error == platform::FileError::BadContent) return text + " is not a design file (" + result.detail + ")";
    text += ": An error ocurred loading the file";
    if (const std::string reason = result.reason(); !reason.empty()) text += ": " + reason;
    return text;
}

std::string defaultCodeName(std::string_view design) { return withExtension(design, ".PRG"); }

std::string defaultDesignName(std::string_view source) { return withExtension(source, ".PRF"); }

namespace {

constexpr std::string_view kLoadFailed = "An error ocurred loading the file";
constexpr std::string_view kSaveFailed = "An error ocurred saving the file";

void say(std::ostream& messages, std::string_view file, std::string_view text) {
    messages << "velksd: " << file << ": " << text << '\n';
}

// A failure with its reason: "velksd: FILE: message: reason".
void sayFailure(std::ostream& messages, std::string_view file, std::string_view text,
                const platform::FileResult& result) {
    const std::string reason = result.reason();
    say(messages, file, reason.empty() ? std::string(text) : std::string(text) + ": " + reason);
}

void sayLoadFailure(std::ostream& messages, std::string_view design, const platform::FileResult& result) {
    messages << loadFailureText(design, result) << '\n';
}

// The whole of a source file, read as it comes: memory follows what is read,
// never the size the file claims.
platform::FileResult readSource(platform::Files& files, const std::string& name, std::string& text) {
    const int handle = files.fopen(name, platform::kFoRead | platform::kFoDenyNone);
    if (handle < 0) return files.lastResult();
    platform::FileResult result;
    try {
        std::string chunk;
        for (;;) {
            const long got = files.fread(handle, chunk, 1 << 20);
            if (files.ferror() != 0) {
                result = files.lastResult();
                break;
            }
            text += chunk;
            if (got < (1 << 20)) break;
        }
    } catch (const std::bad_alloc&) {
        text = std::string();
        result = platform::FileResult::failure(platform::FileError::TooLarge, "more than the memory can hold");
    }
    files.fclose(handle);
    return result;
}

// True, with a message, when `output` names the same file as `input`.
bool sameFile(pc::Dos& dos, std::string_view input, std::string_view output, std::ostream& messages) {
    const auto in = dos.identify(input);
    const auto out = dos.identify(output);
    if (!in || !out || *in != *out) return false;
    messages << "velksd: " << output << ": is the input " << input << "; nothing written\n";
    return true;
}

}  // namespace

int generateCommand(const std::filesystem::path& directory, std::string_view design,
                    const std::optional<std::string>& output, std::ostream& messages, CodeFlags flags) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const platform::Ini ini = loadConfig(files);
    EntityQueue queue;
    // The Say texts are evaluated: the check measures what they show.
    if (platform::FileResult loaded = readDesign(files, design, queue); !loaded) {
        sayLoadFailure(messages, design, loaded);
        return kExitFileError;
    }
    // The code is written all the same unless strict: the errors are told first.
    if (const size_t errors = printDesignErrors(design, queue, messages); errors > 0 && flags.strict) {
        messages << "velksd: " << design << ": " << errors << (errors == 1 ? " error" : " errors")
                 << "; --strict: no code written\n";
        return kExitFileError;
    }
    say(messages, design, "The file has been loaded");
    const std::string target = platform::rtrim(output ? *output : defaultCodeName(design));
    if (sameFile(dos, design, target, messages)) return kExitFileError;
    CodeSettings settings = codeSettings(ini, files);
    settings.utf8 = settings.utf8 || flags.utf8;
    settings.lf = settings.lf || flags.lf;
    const std::string code = generateCode(queue, settings);
    if (platform::FileResult written = platform::replaceFile(files, target, code); !written) {
        sayFailure(messages, target, kSaveFailed, written);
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
    if (platform::FileResult loaded = readDesign(files, design, queue); !loaded) {
        sayLoadFailure(messages, design, loaded);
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
                  std::ostream& messages, const std::function<std::string(std::string_view)>& encode, bool utf8,
                  const std::optional<std::string>& table) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const std::string sourceName(source);
    platform::TableStructure structure;
    if (table && !loadTable(files, *table, structure, messages)) return kExitFileError;
    std::string text;
    if (platform::FileResult read = readSource(files, sourceName, text); !read) {
        sayFailure(messages, sourceName, kLoadFailed, read);
        return kExitFileError;
    }

    // Characters the code page lacks, noted by line.
    std::vector<std::pair<long, std::string>> lacking;
    if (utf8 || platform::looksUtf8(text)) {
        std::optional<platform::Cp437Text> converted = platform::utf8TextToCp437(text);
        if (!converted) {
            messages << "velksd: " << sourceName << ": is not UTF-8 text; nothing written\n";
            return kExitFileError;
        }
        const std::string_view decoded = converted->text;
        long line = 1;
        size_t counted = 0;
        for (const platform::Cp437Text::Lacking& l : converted->lacking) {
            line += long(std::count(decoded.begin() + long(counted), decoded.begin() + long(l.offset), '\n'));
            counted = l.offset;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(l.c));
            lacking.emplace_back(line, std::string("changed: ") + code + " is not in code page 437; read as ?");
        }
        text = std::move(converted->text);
    }

    // The code before the first FUNCTION or PROCEDURE bears the file's name.
    const std::string base = withExtension(sourceName, "");
    const size_t slash = base.find_last_of("\\/:");
    const std::string program = platform::upper(slash == std::string::npos ? base : base.substr(slash + 1));
    ImportResult result = importSource(text, program, function, table ? &structure : nullptr);
    text = std::string();
    if (!result.found) {
        messages << "velksd: " << sourceName << ": no function " << *function << "\n";
        return kExitFileError;
    }
    // Skips and changes by line; a skip before a change on the same line.
    std::vector<std::pair<long, std::string>> report = lacking;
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

    const std::string target = platform::rtrim(output ? *output : defaultDesignName(sourceName));
    if (sameFile(dos, sourceName, target, messages)) return kExitFileError;
    if (platform::FileResult written = writeDesign(files, target, result.aQueue); !written) {
        sayFailure(messages, target, kSaveFailed, written);
        return kExitFileError;
    }
    messages << "velksd: " << target << ": imported " << result.aQueue.size() << " entities, skipped "
             << result.skips.size() << " statements";
    if (const size_t changes = result.changes.size() + lacking.size(); changes > 0)
        messages << ", noted " << changes << " changes";
    messages << '\n';
    return kExitDone;
}

}  // namespace app
