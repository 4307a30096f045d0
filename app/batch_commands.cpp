/*
 * Runs the generate, list and import commands against a given working directory. Each builds a
 * pc::Dos over that directory and a platform::Files over the Dos, reports each problem on
 * `messages` as "velksd: FILE: text" with names escaped through visible(), and returns a kExit
 * status. Generation loads and checks every design, settles and compares the function names, makes
 * sure the target is none of the inputs, and writes the code once through writeOutput. Import
 * reads the source, turns UTF-8 into code page 437 while noting the characters it lacks, and runs
 * the importer on one routine or on all of them. It then hands each result to writeImport, which
 * reports and writes.
 */
#include "app/batch_commands.h"

#include "app/check_command.h"
#include "app/table_files.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <ostream>
#include <utility>
#include <vector>

#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/config.h"
#include "designio/design_text.h"
#include "designio/designfile.h"
#include "designio/importer.h"
#include "designio/program.h"
#include "host/replace_file.h"
#include "platform/codepage.h"
#include "platform/replacing_file.h"
#include "platform/strings.h"
#include "pc/dos.h"
#include "platform/files.h"
#include "platform/lexer.h"

namespace app {

using namespace designio;

namespace {

// Whether the letters of `text` are all lower case (and there is one).
bool lowerCase(std::string_view text) {
    // `letter` records whether a lower-case letter was seen, and an upper-case one returns false
    // at once: "orders1" gives true, "Orders" false and "123" false.
    bool letter = false;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') return false;
        letter = letter || (c >= 'a' && c <= 'z');
    }
    return letter;
}
bool hasLetter(std::string_view text) {
    // OR-ing 0x20 folds each ASCII capital onto its lower-case letter, so one range test covers
    // both cases.
    return std::any_of(text.begin(), text.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
}

// The name up to its first dot (directories kept) plus `extension` (upper
// case), in lower case when the name's own extension, or else the name,
// is written in lower case: orders.prg gives orders.prf.
std::string withExtension(std::string_view name, std::string_view extension) {
    // The base starts after the last backslash, slash or drive colon, so a dot inside a directory
    // name is never taken for the extension.
    size_t base = name.find_last_of("\\/:");
    base = base == std::string_view::npos ? 0 : base + 1;
    // This is the first dot of the base, not the last: "orders.bak.prg" becomes "orders" plus the
    // new extension.
    size_t dot = name.find('.', base);
    const std::string_view own = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // The case follows the name's own extension when that has a letter, else the base name:
    // "ORDERS.prg" gives ".prg", "Orders.123" gives ".PRF" and "orders" gives ".prf". When there
    // is no dot, the base substring runs to the end.
    const bool lower = hasLetter(own) ? lowerCase(own) : lowerCase(name.substr(base, dot - base));
    std::string ext(extension);
    if (lower) ext = platform::lower(ext);
    // With no dot, substr(0, npos) keeps the whole name, so the extension is simply appended.
    return std::string(name.substr(0, dot)) + ext;
}

}  // namespace

// Each escaped byte becomes four characters. A backslash is escaped only when an 'x' follows it,
// so text already holding "\x" cannot pass for an escape: `a\xb` shows as `a\x5cxb`. Bytes from
// 80h up pass unchanged.
std::string visible(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool control = c < 0x20 || c == 0x7F;
        const bool escapeLike = c == '\\' && i + 1 < text.size() && text[i + 1] == 'x';
        if (control || escapeLike) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::vector<std::string> settingsFiles(const platform::Ini& ini) {
    // CABFILE's value is trimmed on both sides, so blanks around it in velksd.ini do not change
    // the name that is compared.
    return {std::string(kIniFile), platform::alltrim(cabFile(ini))};
}

bool writesOverInput(pc::Dos& dos, const std::vector<std::string>& inputs, std::string_view output,
                     std::ostream& messages) {
    // When the output cannot be identified, no input can match it and the write goes ahead.
    const auto out = dos.identify(output);
    if (!out) return false;
    for (const std::string& input : inputs) {
        // An empty name, such as the header entry when CABFILE is blank, is skipped.
        if (input.empty()) continue;
        // Identities are compared, not names, so two names of one file match; the first match is
        // reported and ends the search.
        if (const auto in = dos.identify(input); in && *in == *out) {
            messages << "velksd: " << visible(output) << ": is the input " << visible(input) << "; nothing written\n";
            return true;
        }
    }
    return false;
}

void tellHardLinks(std::string_view target, size_t count, const std::vector<std::string>& others,
                   std::ostream& messages) {
    // A count below two means the file has no other name.
    if (count < 2) return;
    // Each other name as the target was named: in its directory, as given.
    const size_t cut = target.find_last_of("\\/:");
    const std::string_view dir = cut == std::string_view::npos ? std::string_view{} : target.substr(0, cut + 1);
    for (const std::string& other : others) {
        // Only the part after the last '/' of each other name is kept (the whole name when there
        // is no slash, since npos + 1 is 0), and it is placed in the directory that `target` was
        // given with.
        const std::string name = other.substr(other.find_last_of('/') + 1);
        messages << "velksd: " << visible(std::string(dir) + name) << ": a hard link of " << visible(target)
                 << ", keeps the old bytes\n";
    }
    // This counts the links that were counted but not named: count minus the target itself minus
    // the names shown, kept at zero or above by min. Count 4 with two names gives "1 other hard
    // link keeps".
    if (const size_t unnamed = count - 1 - std::min(others.size(), count - 1); unnamed > 0)
        messages << "velksd: " << visible(target) << ": " << unnamed
                 << (unnamed == 1 ? " other hard link keeps" : " other hard links keep") << " the old bytes\n";
}

std::string loadFailureText(std::string_view design, const platform::FileResult& result) {
    // A text design says where, as a compiler does: "FILE:LINE:COLUMN: error: what".
    if (result.error == platform::FileError::BadContent && isTextDesignName(design))
        return visible(design) + ":" + visible(result.detail);
    // Any other failure starts with "velksd: FILE". Bad content gives "is not a design file", and
    // any other error gives the load text plus the reason when it has one.
    std::string text = "velksd: " + visible(design);
    if (result.error == platform::FileError::BadContent)
        return text + " is not a design file (" + visible(result.detail) + ")";
    text += ": An error ocurred loading the file";
    if (const std::string reason = result.reason(); !reason.empty()) text += ": " + visible(reason);
    return text;
}

// "DESIGN.VSD" gives "DESIGN.PRG" and "screens/orders.vsd" gives "screens/orders.prg".
std::string defaultCodeName(std::string_view design) { return withExtension(design, ".PRG"); }

std::string defaultDesignName(std::string_view source) { return withExtension(source, ".PRF"); }

namespace {

// These texts follow the file name in messages, and sayFailure appends a reason to them.
constexpr std::string_view kLoadFailed = "An error ocurred loading the file";
constexpr std::string_view kSaveFailed = "An error ocurred saving the file";

// "1 statement", "2 statements".
std::string counted(size_t n, std::string_view one, std::string_view many = {}) {
    // With `many` empty the plural adds an 's', and zero takes the plural: "0 statements".
    if (n == 1) return "1 " + std::string(one);
    return std::to_string(n) + ' ' + (many.empty() ? std::string(one) + 's' : std::string(many));
}

void say(std::ostream& messages, std::string_view file, std::string_view text) {
    messages << "velksd: " << visible(file) << ": " << text << '\n';
}

// A failure with its reason: "velksd: FILE: message: reason".
void sayFailure(std::ostream& messages, std::string_view file, std::string_view text,
                const platform::FileResult& result) {
    const std::string reason = result.reason();
    // The reason is escaped here and the file name in say(); the caller's text is written as
    // given.
    say(messages, file, reason.empty() ? std::string(text) : std::string(text) + ": " + visible(reason));
}

void sayLoadFailure(std::ostream& messages, std::string_view design, const platform::FileResult& result) {
    messages << loadFailureText(design, result) << '\n';
}

// Writes `bytes` as `target` through the replacing writer, telling the
// other hard links that keep the old bytes. False, with the reason, when it
// could not.
bool writeOutput(pc::Dos& dos, platform::Files& files, const std::string& target, std::string_view bytes,
                 std::ostream& messages) {
    // The links are looked up before the write because they describe the file about to be
    // replaced.
    const host::HardLinks links = host::hardLinksOf(dos.hostPath(target).string());
    // After a failed write nothing is said about links.
    if (platform::FileResult written = platform::replaceFile(files, target, bytes); !written) {
        sayFailure(messages, target, kSaveFailed, written);
        return false;
    }
    tellHardLinks(target, links.count, links.others, messages);
    return true;
}

// The configuration, or nothing with the reason told when velksd.ini exists
// and cannot be read: no command goes on with settings it could not read.
platform::Result<platform::Ini> readConfig(platform::Files& files, std::ostream& messages) {
    // The result is returned as it is; every caller stops when it holds no Ini.
    platform::Result<platform::Ini> ini = loadConfig(files);
    if (!ini) say(messages, kIniFile, std::string(kLoadFailed) + ": " + visible(ini.reason()));
    return ini;
}

}  // namespace

int generateCommand(const std::filesystem::path& directory, std::string_view design,
                    const std::optional<std::string>& output, std::ostream& messages, CodeFlags flags) {
    // This overload passes no standard output stream, so an output of "-" ends in kExitUsage
    // further on.
    return generateCommand(directory, std::vector<std::string>{std::string(design)}, output, messages, flags, nullptr);
}

int generateCommand(const std::filesystem::path& directory, const std::vector<std::string>& designs,
                    const std::optional<std::string>& output, std::ostream& messages, CodeFlags flags,
                    std::ostream* standardOutput) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const platform::Result<platform::Ini> ini = readConfig(files, messages);
    if (!ini) return kExitFileError;
    // `queues` is sized once and never grows, so the pointers that `named` keeps into it stay
    // valid until generateCode reads them.
    std::vector<EntityQueue> queues(designs.size());
    std::vector<NamedDesign> named;
    // With several designs and no setting, each function is named after its file.
    std::string setting = functionNameSetting(*ini);
    // A FUNCTIONNAME setting that is present wins even with several designs; only an empty one
    // becomes "FILE" for functionNameFor.
    if (setting.empty() && designs.size() > 1) setting = "FILE";
    for (size_t i = 0; i < designs.size(); ++i) {
        const std::string& design = designs[i];
        // The Say texts are evaluated: the check measures what they show.
        platform::Result<DesignFile> loaded = readDesignFile(files, design);
        // The first design that fails to load stops the run: later designs are not read and
        // nothing is written.
        if (!loaded) {
            sayLoadFailure(messages, design, loaded.failure());
            return kExitFileError;
        }
        // The queue is moved out, while `info` and `lines` still refer to `loaded`, which lives
        // until the end of this pass.
        queues[i] = std::move(loaded->aQueue);
        const DesignInfo& info = loaded->info;
        const std::vector<size_t>& lines = loaded->lines;
        // The code is written all the same unless strict: the errors are told
        // first. A text that would add a line of its own is never written.
        const size_t errors = printDesignErrors(design, queues[i], messages, lines);
        // This refusal comes before the strict test and does not depend on it: "1 text holds ..."
        // or "3 texts hold ...".
        if (const size_t breakers = lineBreakers(queues[i]).size(); breakers > 0) {
            say(messages, design,
                std::to_string(breakers) + (breakers == 1 ? " text holds" : " texts hold") +
                    " a line end or control byte that would put a line of its own into the code; no code written");
            return kExitFileError;
        }
        if (errors > 0 && flags.strict) {
            say(messages, design,
                std::to_string(errors) + (errors == 1 ? " error" : " errors") + "; --strict: no code written");
            return kExitFileError;
        }
        // --function, else the text design's own name, else FUNCTIONNAME.
        const std::string function = flags.function           ? *flags.function
                                     : !info.function.empty() ? info.function
                                                              : functionNameFor(setting, design);
        // A name that is not an identifier stops the run, while a long one is only warned about.
        // With 10 significant characters, "CUSTOMERSCREEN" is reported as "CUSTOMERSC".
        switch (functionNameFault(function)) {
        case NameFault::NotIdentifier:
            say(messages, design,
                "function name \"" + visible(function) +
                    "\" is not a Clipper identifier (a letter or _, then letters, digits or _); no code written");
            return kExitFileError;
        case NameFault::TooLong:
            say(messages, design,
                "warning: Clipper tells function names apart by their first " + std::to_string(kSignificantName) +
                    " characters: " + function + " is " + function.substr(0, kSignificantName));
            break;
        case NameFault::None: break;
        }
        // `named` and `designs` share their order, since each pass either pushes or returns, so
        // index k names the earlier file.
        for (size_t k = 0; k < named.size(); ++k) {
            if (sameFunction(named[k].function, function)) {
                messages << "velksd: " << visible(designs[k]) << " and " << visible(design) << " both give FUNCTION "
                         << function << "(); no code written\n";
                return kExitFileError;
            }
        }
        named.push_back(NamedDesign{&queues[i], function});
    }

    // The target is still worked out for "-", but it is used only when writing a file; rtrim drops
    // trailing blanks from the given or default name.
    const bool toStandardOutput = output && *output == "-";
    const std::string target = platform::rtrim(output ? *output : defaultCodeName(designs.front()));
    if (!toStandardOutput) {
        // The designs come first, then velksd.ini and the header file; this check applies only to
        // a file target.
        std::vector<std::string> inputs = settingsFiles(*ini);
        inputs.insert(inputs.begin(), designs.begin(), designs.end());
        if (writesOverInput(dos, inputs, target, messages)) return kExitFileError;
    }
    // The header file is read after the overwrite check, and a failure is reported under the
    // trimmed CABFILE name.
    platform::Result<CodeSettings> read = readCodeSettings(*ini, files);
    if (!read) {
        sayFailure(messages, platform::alltrim(cabFile(*ini)), kLoadFailed, read.failure());
        return kExitFileError;
    }
    CodeSettings& settings = *read;
    // The flags can only switch options on. Harbour is settled first because it also forces UTF-8
    // and LF on the next two lines.
    settings.harbour = settings.harbour || flags.harbour;
    settings.utf8 = settings.utf8 || flags.utf8 || settings.harbour;
    settings.lf = settings.lf || flags.lf || settings.harbour;
    const std::string code = generateCode(named, settings);
    if (toStandardOutput) {
        // This is reached through the single-design overload, which has no stream to write to.
        if (!standardOutput) return kExitUsage;
        // The code bytes are written unchanged, then flushed, so a failed write shows on the
        // stream state that is tested next.
        standardOutput->write(code.data(), std::streamsize(code.size()));
        standardOutput->flush();
        if (!*standardOutput) {
            messages << "velksd: standard output: write error\n";
            return kExitFileError;
        }
        return kExitDone;
    }
    if (!writeOutput(dos, files, target, code, messages)) return kExitFileError;
    say(messages, target, "The code has been generated");
    return kExitDone;
}

int listCommand(const std::filesystem::path& directory, std::string_view design, std::ostream& out,
                std::ostream& messages, const std::function<std::string(std::string_view)>& encode) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    // Only the entity queue is read here; the listing needs no line positions or header.
    const platform::Result<EntityQueue> loaded = readDesign(files, design);
    if (!loaded) {
        sayLoadFailure(messages, design, loaded.failure());
        return kExitFileError;
    }
    for (const Entity& e : *loaded) {
        const std::string line = queueLine(e);
        // Without `encode` the code page 437 line is written raw. The newline is added after
        // encoding, so a control byte inside a line cannot end it.
        out << (encode ? encode(line) : line) << '\n';
    }
    // The stream is judged once after the loop: a failed write does not stop it, but it does turn
    // the status into a file error.
    return out.good() ? kExitDone : kExitFileError;
}

namespace {

// Reports what the import of one routine skipped and changed (with
// `lacking`, the characters the code page lacks), then writes its design to
// `target` ("-": a text design on `standardOutput`).
int writeImport(platform::Files& files, pc::Dos& dos, const std::string& sourceName, ImportResult& result,
                const std::vector<std::pair<long, std::string>>& lacking, const std::string& target, bool strict,
                std::ostream& messages, const std::function<std::string(std::string_view)>& encode,
                std::ostream* standardOutput) {
    // "-" writes a text design to `standardOutput`.
    const bool toStandardOutput = target == "-";
    // A text design keeps the function's name.
    DesignInfo info;
    if ((toStandardOutput || isTextDesignName(target)) && !result.designFunction.empty()) {
        info.function = result.designFunction;
        const std::string generated = "FUNCTION " + info.function + "()";
        // The test reads result.head, which is the same for every change, so either every
        // function-name note goes or all stay. For example, "function orders()" matches "FUNCTION
        // ORDERS()" in upper case and is dropped.
        std::erase_if(result.changes, [&](const ImportChange& c) {
            return c.functionName && platform::upper(result.head) == platform::upper(generated);
        });
        for (ImportChange& c : result.changes) {
            // The notes that remain say which heading the design will generate instead of the
            // source's.
            if (c.functionName) c.text = "the design generates " + generated + ", not " + result.head;
        }
    }
    // Skips and changes by line; a skip before a change on the same line.
    std::vector<std::pair<long, std::string>> report = lacking;
    for (const ImportSkip& skip : result.skips) {
        // The statement goes through `encode`, but the reason is appended as it is.
        std::string line = "skipped: " + (encode ? encode(skip.statement) : skip.statement);
        if (!skip.reason.empty()) line += " (" + skip.reason + ')';
        report.emplace_back(skip.line, std::move(line));
    }
    for (const ImportChange& change : result.changes)
        report.emplace_back(change.line, "changed: " + (encode ? encode(change.text) : change.text));
    std::stable_sort(report.begin(), report.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the source name is escaped; the notes were already passed through `encode`.
    for (const auto& [line, note] : report) messages << visible(sourceName) << ':' << line << ": " << note << '\n';
    // Every skip is listed before the strict refusal, so the user sees all of them.
    if (strict && !result.skips.empty()) {
        messages << "velksd: " << visible(sourceName) << ": skipped " << counted(result.skips.size(), "statement")
                 << "; --strict: no design written\n";
        return kExitFileError;
    }

    if (toStandardOutput) {
        if (!standardOutput) return kExitUsage;
        DesignRecords records;
        // Each entity's record is concatenated, and `info` brings the function name into the text
        // design's header.
        for (const Entity& e : result.aQueue) records.records += encodeRecord(e);
        records.info = info;
        *standardOutput << textDesign(records) << std::flush;
        if (!*standardOutput) {
            messages << "velksd: standard output: write error\n";
            return kExitFileError;
        }
    } else {
        // An unreadable velksd.ini does not stop an import; an empty Ini leaves only velksd.ini
        // and the source to compare.
        std::vector<std::string> inputs = settingsFiles(loadConfig(files).valueOr(platform::Ini()));
        inputs.insert(inputs.begin(), sourceName);
        if (writesOverInput(dos, inputs, target, messages)) return kExitFileError;
        // The links are looked up before the write, as in writeOutput.
        const host::HardLinks links = host::hardLinksOf(dos.hostPath(target).string());
        if (platform::FileResult written = writeDesign(files, target, result.aQueue, info); !written) {
            sayFailure(messages, target, kSaveFailed, written);
            return kExitFileError;
        }
        tellHardLinks(target, links.count, links.others, messages);
    }
    // This summary follows a write to standard output as well, and its change count includes the
    // lacking characters.
    messages << "velksd: " << visible(target) << ": imported " << counted(result.aQueue.size(), "entity", "entities")
             << ", skipped " << counted(result.skips.size(), "statement");
    if (const size_t changes = result.changes.size() + lacking.size(); changes > 0)
        messages << ", noted " << counted(changes, "change");
    messages << '\n';
    return kExitDone;
}

}  // namespace

int importCommand(const std::filesystem::path& directory, std::string_view source,
                  const std::optional<std::string>& output, const std::optional<std::string>& function, bool strict,
                  std::ostream& messages, const std::function<std::string(std::string_view)>& encode, bool utf8,
                  std::ostream* standardOutput, bool all, const std::optional<std::string>& table) {
    pc::Dos dos(directory);
    platform::Files files(dos);
    const std::string sourceName(source);
    platform::TableStructure structure;
    // The table is loaded before the source is read, and a table that fails to load ends the
    // import.
    if (table && !loadTable(files, *table, structure, messages)) return kExitFileError;
    platform::Result<std::string> read = files.readAll(sourceName);
    if (!read) {
        sayFailure(messages, sourceName, kLoadFailed, read.failure());
        return kExitFileError;
    }
    std::string& text = *read;

    // Characters the code page lacks, noted by line.
    std::vector<std::pair<long, std::string>> lacking;
    // The text is converted when --utf8 asks for it or when the bytes read as UTF-8.
    if (utf8 || platform::looksUtf8(text)) {
        std::optional<platform::Cp437Text> converted = platform::utf8TextToCp437(text);
        if (!converted) {
            messages << "velksd: " << visible(sourceName) << ": is not UTF-8 text; nothing written\n";
            return kExitFileError;
        }
        const std::string_view decoded = converted->text;
        long line = 1;
        size_t counted = 0;
        for (const platform::Cp437Text::Lacking& l : converted->lacking) {
            // Only the newlines since the previous lacking character are counted. With offsets 5
            // and 20 and newlines at 10 and 15, the lines are 1 and 3.
            line += long(std::count(decoded.begin() + long(counted), decoded.begin() + long(l.offset), '\n'));
            counted = l.offset;
            char code[16];
            // Four hex digits at least, for example U+00E9; 16 bytes hold "U+" and any 32-bit
            // value with its terminator.
            std::snprintf(code, sizeof code, "U+%04X", unsigned(l.c));
            lacking.emplace_back(line, std::string("changed: ") + code + " is not in code page 437; read as ?");
        }
        // From here on `text` is code page 437.
        text = std::move(converted->text);
    }

    // The code before the first FUNCTION or PROCEDURE bears the file's name.
    const std::string base = withExtension(sourceName, "");
    const size_t slash = base.find_last_of("\\/:");
    const std::string program = platform::upper(slash == std::string::npos ? base : base.substr(slash + 1));
    if (!all) {
        platform::Result<ImportResult> result = importSource(text, program, function, table ? &structure : nullptr);
        // The source text is no longer needed once the importer has its result.
        text = std::string();
        if (!result) {
            messages << "velksd: " << visible(sourceName) << ": " << visible(result.reason()) << "\n";
            return kExitFileError;
        }
        // By default the design goes beside the source as NAME.PRF or NAME.prf.
        const std::string target = platform::rtrim(output ? *output : defaultDesignName(sourceName));
        return writeImport(files, dos, sourceName, *result, lacking, target, strict, messages, encode, standardOutput);
    }

    // --all: FOLDER/NAME.vsd for every function with screen code.
    std::vector<ImportResult> results = importAll(text, program, table ? &structure : nullptr);
    text = std::string();
    if (results.empty()) {
        messages << "velksd: " << visible(sourceName) << ": no function holds a screen statement; nothing written\n";
        return kExitFileError;
    }
    // The folder defaults to "." and must already exist; the error_code form reports failure
    // without throwing.
    const std::string folder = platform::rtrim(output.value_or("."));
    std::error_code error;
    if (!std::filesystem::is_directory(dos.hostPath(folder), error)) {
        messages << "velksd: " << visible(folder) << ": is not a folder; nothing written\n";
        return kExitFileError;
    }
    // Every pair is compared before anything is written, so one clash means no file at all.
    for (size_t i = 0; i < results.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (platform::sameName(results[k].function, results[i].function)) {
                messages << "velksd: " << visible(sourceName) << ": two routines are named " << results[i].function
                         << "; nothing written\n";
                return kExitFileError;
            }
        }
    }
    // The lacking notes are told once for the whole source. Each writeImport gets an empty list,
    // so they are neither repeated nor counted in every summary.
    for (const auto& [line, note] : lacking) messages << visible(sourceName) << ':' << line << ": " << note << '\n';
    int status = kExitDone;
    for (ImportResult& result : results) {
        // The target always ends in ".vsd", so it is never "-" and `standardOutput` is not written
        // on this path.
        const std::string target = folder + "/" + result.function + ".vsd";
        // Every routine is attempted even after a failure, and the worst status is kept:
        // kExitUsage 2 outranks kExitFileError 1, which outranks kExitDone 0.
        status = std::max(
            status, writeImport(files, dos, sourceName, result, {}, target, strict, messages, encode, standardOutput));
    }
    return status;
}

}  // namespace app
