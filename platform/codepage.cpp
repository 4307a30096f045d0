#include "platform/codepage.h"

#include "host/cp437.h"

namespace platform {

namespace {

constexpr std::u32string_view kByteOrderMark = U"\uFEFF";

}  // namespace

std::string cp437TextToUtf8(std::string_view text) { return host::cp437ToUtf8(text, host::Controls::AsBytes); }

std::optional<Cp437Text> utf8TextToCp437(std::string_view text) {
    std::optional<std::u32string> decoded = host::decodeUtf8(text);
    if (!decoded) return std::nullopt;
    std::u32string_view chars = *decoded;
    if (chars.starts_with(kByteOrderMark)) chars.remove_prefix(1);
    Cp437Text out;
    out.text.reserve(chars.size());
    for (char32_t c : chars) {
        if (c < 0x80) {
            out.text += char(c);
        } else if (std::optional<uint8_t> byte = host::unicodeToCp437(c)) {
            out.text += char(*byte);
        } else {
            out.lacking.push_back({out.text.size(), c});
            out.text += '?';
        }
    }
    return out;
}

bool looksUtf8(std::string_view text) {
    std::optional<std::u32string> decoded = host::decodeUtf8(text);
    if (!decoded) return false;
    if (decoded->starts_with(kByteOrderMark)) return true;
    for (char32_t c : *decoded) {
        if (c >= 0x80 && host::unicodeToCp437(c)) return true;
    }
    return false;
}

}  // namespace platform
