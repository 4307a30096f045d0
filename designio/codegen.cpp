/*
 * Turns design queues into the text of Clipper functions and wraps that text in the encoding and
 * line ends the configuration asks for. The settings are built by settingsOf, after
 * readCodeSettings has read the header file. generateCode builds a Program for each queue and
 * prints it, then passes the whole text through encoded, which puts the header in front.
 * PROFILE=HARBOUR forces UTF-8 and LF line ends, selects Harbour frames and adds an include line.
 * The function-name helpers compare names only by their first kSignificantName characters.
 */
#include "designio/codegen.h"

#include "designio/config.h"
#include "designio/program.h"
#include "platform/codepage.h"
#include "platform/lexer.h"
#include "platform/strings.h"

namespace designio {

namespace {

// The header and the function in the encoding and line ends of `settings`.
std::string encoded(const std::string& header, std::string code, const CodeSettings& settings) {
    // The code is converted first and the header is put in front afterwards. This way a header
    // that looksUtf8 accepts is never converted a second time.
    if (settings.utf8) {
        code = platform::cp437TextToUtf8(code);
        code.insert(0, platform::looksUtf8(header) ? header : platform::cp437TextToUtf8(header));
    } else {
        code.insert(0, header);
    }
    // The replacement runs after the header is joined, so the header's CR LF ends (see readHeader)
    // become LF as well. A lone CR is left as it is.
    if (settings.lf) code = platform::strtran(code, "\r\n", "\n");
    return code;
}

}  // namespace

std::string indent(const platform::Ini& hIni) { return platform::space(indentWidth(hIni)); }

namespace {

// The settings of the configuration with `header`.
CodeSettings settingsOf(const platform::Ini& hIni, std::string header) {
    // harbour is ORed into both utf8 and lf, so PROFILE=HARBOUR overrides ENCODING=CP437 and
    // LINEEND=CRLF. The trailing {} leaves function empty, which means the default name.
    const bool harbour = harbourProfile(hIni);
    return CodeSettings{indent(hIni),
                        localGetList(hIni),
                        std::move(header),
                        utf8Code(hIni) || harbour,
                        lfLineEnds(hIni) || harbour,
                        harbour,
                        {}};
}

}  // namespace

platform::Result<CodeSettings> readCodeSettings(const platform::Ini& hIni, platform::Files& files) {
    platform::Result<std::string> header = readHeader(files, hIni);
    if (!header) return header.failure();
    return settingsOf(hIni, std::move(*header));
}

CodeSettings codeSettings(const platform::Ini& hIni, platform::Files& files) {
    platform::Result<CodeSettings> read = readCodeSettings(hIni, files);
    // When the header cannot be read, the reason is dropped and the settings are rebuilt with an
    // empty header.
    return read ? std::move(*read) : settingsOf(hIni, {});
}

std::string functionNameFor(std::string_view setting, std::string_view design) {
    if (setting.empty()) return std::string(kFunctionName);
    if (!platform::sameName(setting, "FILE")) return std::string(setting);
    // Example: setting "file" with design "C:\work\menu.des". base ends up just after the
    // backslash, the dot is 4 characters further on, and the result is "MENU". With no dot, find
    // gives npos, and substr then takes the rest of the name.
    size_t base = design.find_last_of("\\/:");
    base = base == std::string_view::npos ? 0 : base + 1;
    return platform::upper(design.substr(base, design.find('.', base) - base));
}

NameFault functionNameFault(std::string_view name) {
    if (!platform::isIdentifier(name)) return NameFault::NotIdentifier;
    // A valid identifier is refused only for its length. A name of exactly kSignificantName
    // characters counts as no fault.
    return name.size() > kSignificantName ? NameFault::TooLong : NameFault::None;
}

bool sameFunction(std::string_view a, std::string_view b) {
    // substr keeps a shorter name whole. So "Abc" and "ABC" match, and two long names that differ
    // only after the cut also match.
    return platform::sameName(a.substr(0, kSignificantName), b.substr(0, kSignificantName));
}

std::string generateCode(const EntityQueue& aQueue, const CodeSettings& settings) {
    // The single queue becomes one NamedDesign. An empty settings.function leaves the Program's
    // own function name in place.
    return generateCode(std::vector<NamedDesign>{{&aQueue, settings.function}}, settings);
}

std::string generateCode(const std::vector<NamedDesign>& designs, const CodeSettings& settings) {
    const PrintSettings print{settings.indent, settings.localGetList,
                              settings.harbour ? PrintSettings::Frames::Harbour : PrintSettings::Frames::Clipper};
    // The include line starts the code. encoded puts the header in front later, so the include
    // ends up after the header.
    std::string code = settings.harbour ? "#include \"box.ch\"\r\n\r\n" : "";
    for (size_t i = 0; i < designs.size(); ++i) {
        Program program = buildProgram(*designs[i].queue);
        if (!designs[i].function.empty()) program.function = designs[i].function;
        // CR LF goes before every function except the first, separating consecutive functions.
        if (i > 0) code += "\r\n";
        code += printProgram(program, print);
    }
    return encoded(settings.header, std::move(code), settings);
}

}  // namespace designio
