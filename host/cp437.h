// Code page 437, the character set of the PC's fonts, and UTF-8, the host's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The Unicode character that shows glyph `ch` of the PC font. The control
// codes 01h-1Fh and 7Fh are their pictures (01h U+263A, 7Fh U+2302); 00h is
// a space.
char32_t cp437ToUnicode(uint8_t ch);

// The code page 437 byte of a printable character: ASCII 20h-7Eh and the
// upper half 80h-FFh. Empty for control codes and characters the PC lacks.
std::optional<uint8_t> unicodeToCp437(char32_t c);

void appendUtf8(std::string& out, char32_t c);

// Code page 437 text as UTF-8. The bytes 80h-FFh become their characters,
// printable ASCII stays; the control bytes (00h-1Fh, 7Fh) become the pictures
// the PC font draws for them, or LF alone is kept as the line end, or all of
// them stay as they are (text for an editor, with its line ends and tabs).
enum class Controls { AsPictures, LineFeedsKept, AsBytes };
std::string cp437ToUtf8(std::string_view text, Controls controls = Controls::AsPictures);

// Decodes UTF-8; empty when `text` is not well-formed UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

}  // namespace host
