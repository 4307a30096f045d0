#include "designio/codegen.h"

#include "designio/config.h"
#include "designio/program.h"
#include "platform/codepage.h"
#include "platform/strings.h"

namespace designio {

namespace {

// The header's lines ended as the code's: a line feed without a carriage
// return before it gets one.
std::string crLfLines(std::string text) {
    size_t bare = 0;
    for (size_t i = 0; i < text.size(); ++i) bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    if (bare == 0) return text;
    std::string out;
    out.reserve(text.size() + bare);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The header and the function in the encoding and line ends of `settings`.
std::string encoded(const std::string& header, std::string code, const CodeSettings& settings) {
    if (settings.utf8) {
        code = platform::cp437TextToUtf8(code);
        code.insert(0, platform::looksUtf8(header) ? header : platform::cp437TextToUtf8(header));
    } else {
        code.insert(0, header);
    }
    if (settings.lf) code = platform::strtran(code, "\r\n", "\n");
    return code;
}

}  // namespace

std::string indent(const platform::Ini& hIni) { return platform::space(indentWidth(hIni)); }

CodeSettings codeSettings(const platform::Ini& hIni, platform::Files& files) {
    return CodeSettings{indent(hIni), localGetList(hIni), crLfLines(files.memoread(cabFile(hIni))), utf8Code(hIni),
                        lfLineEnds(hIni)};
}

std::string generateCode(const EntityQueue& aQueue, const CodeSettings& settings) {
    const Program program = buildProgram(aQueue);
    return encoded(settings.header, printProgram(program, PrintSettings{settings.indent, settings.localGetList}),
                   settings);
}

}  // namespace designio
