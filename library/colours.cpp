#include "library/colours.h"

#include "platform/strings.h"

namespace library {

namespace {

// The eight codes, each two wide, parted by 0xFA so that a search for one
// code never matches across two of them. Code k starts at offset 3k.
constexpr std::string_view kCodes =
    "N \xFA"
    "B \xFA"
    "G \xFA"
    "BG\xFA"
    "R \xFA"
    "RB\xFA"
    "GR\xFA"
    "W ";

int codeIndex(std::string_view code) {
    if (code.empty()) return 0;
    size_t p = kCodes.find(code);
    return p == std::string_view::npos ? 0 : int(p / 3);
}

std::string withoutMarks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '+' && c != '*') out += c;
    return out;
}

}  // namespace

int color2num(std::string_view spec) {
    std::string s = platform::upper(spec);
    if (size_t comma = s.find(','); comma != std::string::npos) s.resize(comma);
    size_t slash = s.find('/');
    std::string fore = s.substr(0, slash);
    std::string back = slash == std::string::npos ? std::string() : s.substr(slash + 1);
    bool bright = fore.find('+') != std::string::npos;
    bool blink = fore.find('*') != std::string::npos;
    fore = withoutMarks(fore);
    if (fore.size() == 1) fore += ' ';
    return codeIndex(fore) + 16 * codeIndex(withoutMarks(back)) + (bright ? 8 : 0) + (blink ? 128 : 0);
}

int color2num(const std::optional<std::string>& spec, platform::TerminalContext& context) {
    return color2num(spec ? *spec : context.setColour());
}

std::string num2color(int attribute) {
    int n = attribute & 0xFF;
    int back = n / 16;
    int fore = n - 16 * back;
    std::string blink = back > 7 ? "*" : "";
    if (back > 7) back -= 8;
    std::string bright = fore > 7 ? "+" : "";
    if (fore > 7) fore -= 8;
    auto code = [](int k) { return platform::rtrim(kCodes.substr(size_t(3 * k), 2)); };
    return code(fore) + bright + blink + "/" + code(back);
}

}  // namespace library
