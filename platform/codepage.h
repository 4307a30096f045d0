// Text in code page 437, the program's own, and in UTF-8, a modern editor's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Code page 437 text as UTF-8: bytes 80h-FFh become their Unicode
// characters; ASCII, control bytes and line ends stay as they are.
std::string cp437TextToUtf8(std::string_view text);

// UTF-8 text as code page 437. A leading byte order mark is dropped; a
// character code page 437 lacks becomes '?', and is listed.
struct Cp437Text {
    struct Lacking {
        size_t offset;  // of its '?' in `text`
        char32_t c;
    };
    std::string text;
    std::vector<Lacking> lacking;
};
// Empty when `text` is not well-formed UTF-8.
std::optional<Cp437Text> utf8TextToCp437(std::string_view text);

// True when `text` reads as UTF-8: well-formed, and holding a non-ASCII
// character that code page 437 has (code page 437 box and line bytes often
// form well-formed UTF-8 too, but of characters code page 437 lacks).
bool looksUtf8(std::string_view text);

}  // namespace platform
