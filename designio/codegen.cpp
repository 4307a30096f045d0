#include "designio/codegen.h"

#include <algorithm>

#include "designio/config.h"
#include "platform/codepage.h"
#include "platform/strings.h"

namespace designio {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A number right-aligned in two columns ("**" when it does not fit).
std::string two(long n) {
    if (n >= 10 && n <= 99) return {char('0' + n / 10), char('0' + n % 10)};
    if (n >= 0 && n <= 9) return {' ', char('0' + n)};
    if (n >= -9 && n < 0) return {'-', char('0' - n)};
    return platform::str(double(n), 2);
}

// The number two() shows, read back as a number ("**" reads as 0).
long twoValue(long n) { return n >= -9 && n <= 99 ? n : 0; }

// A size: two columns at least, never cut.
std::string size(long n) { return n >= -9 && n <= 99 ? two(n) : std::to_string(n); }

// The colour clause value, or "" for a blank colour.
std::string colour(const Entity& e) {
    return platform::blank(e.cColor()) ? std::string() : "\"" + platform::alltrim(e.cColor()) + "\"";
}

// Replaces %1, %2, ... in the template `line` with `values`, in one pass: a
// value that holds "%4" itself is put in as it is.
std::string fill(std::string line, std::initializer_list<std::string> values) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const size_t k = i + 1 < line.size() ? size_t(line[i + 1] - '0') : 0;
        if (line[i] == '%' && k >= 1 && k <= values.size()) {
            out += values.begin()[k - 1];
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::string initialValue(const Entity& e) {
    std::string_view type = e.cType();
    if (type == "C" || type == "M") return "SPACE ( " + size(e.nSize) + " )";
    if (type == "D") return "cTod( \"\" )";
    if (type == "L") return ".F.";
    if (type == "N") return "0";
    return {};
}

void statement(const Entity& e, const std::string& in, std::string& out) {
    std::string c = colour(e);
    bool coloured = !c.empty();
    switch (e.nKind) {
    case EntityKind::Scroll:
    case EntityKind::DoubleBox:
    case EntityKind::SingleBox: {
        const std::string_view frame = frameOf(e.nKind);
        std::string line = in + "@ %1, %2, %3, %4 BOX \"" + std::string(frame) + "\"" + (coloured ? " COLOR %5" : "");
        out.append(fill(std::move(line), {two(e.nY1), two(e.nX1), two(e.nY2), two(e.nX2), c}));
        out.append(kCrLf);
        break;
    }
    case EntityKind::HorizontalLine:
    case EntityKind::Say: {
        std::string what;
        if (e.nKind == EntityKind::Say) {
            what = platform::alltrim(e.cText());
        } else {
            long n = twoValue(e.nX2) - twoValue(e.nX1) + 1;
            what = "Replicate( \"" + std::string(kHorizontalChar) + "\", " + two(n) + " )";
        }
        std::string line = in + "@ %1, %2 SAY %3" + (coloured ? " COLOR %4" : "");
        out.append(fill(std::move(line), {two(e.nY1), two(e.nX1), what, c}));
        out.append(kCrLf);
        break;
    }
    case EntityKind::VerticalLine:
        out.append(in + "FOR nIndSD := " + two(e.nY1) + " TO " + two(e.nY2) + "\r\n");
        out.append(in + "  @ nIndSD, " + two(e.nX1) + " SAY \"" + std::string(kVerticalChar) + "\"" +
                   (coloured ? " COLOR " + c : std::string()) + "\r\n");
        out.append(in + "NEXT nIndSD\r\n");
        break;
    case EntityKind::SayGet: {
        const std::string more = " ;\r\n" + in + "         ";
        std::string text = in + "@ " + two(e.nY1) + ", " + two(e.nX1) + " SAY " + platform::alltrim(e.cText());
        if (coloured) text += " COLOR " + c;
        text += more + "GET " + platform::alltrim(e.cVar());
        if (!platform::blank(e.cPicture())) text += more + "PICTURE \"" + platform::alltrim(e.cPicture()) + "\"";
        if (!platform::blank(e.cWhen())) text += more + "WHEN    " + platform::alltrim(e.cWhen());
        if (!platform::blank(e.cValid())) text += more + "VALID   " + platform::alltrim(e.cValid());
        out.append(text);
        out.append(kCrLf);
        break;
    }
    case EntityKind::Read:
        out.append(in + "READ\r\n");
        break;
    case EntityKind::DefaultColor:
        out.append(fill(in + "SetColor ( %1 )", {c}));
        out.append(kCrLf);
        break;
    default:
        break;  // not a kind: no statement
    }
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

platform::FileResult codeSettings(const platform::Ini& hIni, platform::Files& files, CodeSettings& settings) {
    std::string header;
    if (platform::FileResult read = readHeader(files, hIni, header); !read) return read;
    settings = CodeSettings{indent(hIni), localGetList(hIni), std::move(header), utf8Code(hIni), lfLineEnds(hIni)};
    return {};
}

CodeSettings codeSettings(const platform::Ini& hIni, platform::Files& files) {
    CodeSettings settings{indent(hIni), localGetList(hIni), {}, utf8Code(hIni), lfLineEnds(hIni)};
    (void)codeSettings(hIni, files, settings);
    return settings;
}

std::string generateCode(const EntityQueue& aQueue, const CodeSettings& settings) {
    std::string out;
    out.reserve(settings.header.size() + 64 + aQueue.size() * (settings.indent.size() + 64));
    out.append("FUNCTION VELKSD()\r\n\r\n");

    size_t width = 7;  // "GetList"
    bool sayGet = false;
    bool verticalLine = false;
    for (const Entity& e : aQueue) {
        if (e.nKind != EntityKind::SayGet) continue;
        sayGet = true;
        width = std::max(width, platform::alltrim(e.cVar()).size());
    }
    for (const Entity& e : aQueue) {
        // The name as the GET clause writes it: a name typed with leading
        // blanks is never cut into another variable's name.
        if (e.nKind == EntityKind::SayGet)
            out.append("LOCAL " + platform::padr(platform::alltrim(e.cVar()), long(width)) + " := " + initialValue(e) + "\r\n");
        else if (e.nKind == EntityKind::VerticalLine)
            verticalLine = true;
    }
    if (sayGet) {
        if (settings.localGetList) out.append("LOCAL " + platform::padr("GetList", long(width)) + " := {}\r\n");
        else out.append("MEMVAR GetList\r\n");
    }
    if (verticalLine) out.append("LOCAL " + platform::padr("nIndSD", long(width)) + " := 0\r\n\r\n");

    for (const Entity& e : aQueue) statement(e, settings.indent, out);

    out.append("\r\nRETURN NIL\r\n");
    return encoded(settings.header, std::move(out), settings);
}

}  // namespace designio
