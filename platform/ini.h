// INI file store: one section of a file of KEY=VALUE#COMMENT lines, loaded
// into three parallel lists, searched with a default and changed in place.
// Written back, only the values this run changed go into the file as it is
// on disk then: every other byte of it stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/value.h"

namespace platform {

// Entry i is keys[i], values[i], comments[i], in file order.
struct IniStore {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::vector<std::string> comments;
    // The entries inisave() changed, in the order first changed.
    std::vector<size_t> changed;
    bool operator==(const IniStore&) const = default;
};

// A loaded section, or none when the file does not exist.
using Ini = std::optional<IniStore>;

// ACAR2ARR: the pieces of `source` between occurrences of `delim`; pieces
// made only of blanks (space, tab, CR, LF) are dropped, the others kept as
// they are. After a match only one character is skipped.
std::vector<std::string> acar2arr(std::string_view source, std::string_view delim);

// A name without any "." gets ".Ini".
std::string iniFileName(std::string_view name);

// INILOAD: the section `section` (upper-cased) of the file, read whole
// whatever its size; none when the file does not exist, an empty store when
// it has no such section. Fails with the reason when the file exists and
// cannot be read: there is then no store that could be written back.
Result<Ini> iniload(Files& files, std::string_view file, std::string_view section);
// The store of a file's text as INILOAD reads it (a final byte 26 already
// dropped). Lines end in CR LF or LF; 0x8D LF is a blank; a tab is four
// blanks; blank lines are no entries. The section runs from the line that
// starts with "[SECTION]" to the next line starting with "[", or with "#"
// and holding a "[".
IniStore iniparse(std::string_view text, std::string_view section);

// INISEARCH: the value of the first entry whose key matches regardless of
// case and surrounding blanks, blanks removed at both ends; otherwise
// `fallback` unchanged. No store gives the fallback.
Value inisearch(const Ini& ini, std::string_view key, Value fallback = {});
// The same for a text setting.
std::string inisearchText(const Ini& ini, std::string_view key, std::string_view fallback);

// Whether a value can be stored: "#" would start a comment, and CR, LF, NUL
// and byte 26 would end the line or the file.
bool iniValueStorable(std::string_view value);

// INISAVE: sets the value of an existing key (`key` is not upper-cased: pass
// it in upper case). The stored value is a blank, `value`, then blanks to the
// old value's length, and the entry counts as changed; a value equal to the
// stored one (blanks aside) changes nothing. Never adds a key; no store, no
// change. False, and nothing changed, when the value is not storable.
bool inisave(Ini& ini, std::string_view key, std::string_view value);

// The whole section as a file text: header, one KEY=VALUE#COMMENT line per
// entry, byte 26.
std::string initext(const IniStore& store, std::string_view section);
// INIWRITE: writes the values this run changed into the file as it is on
// disk now, each into the first line of its key in the section; every other
// line stays byte for byte. The file is replaced through a temporary file
// beside it, so a failed write leaves it as it was, and only when a byte
// changes. Nothing is written without a store, without a change, or when
// the file is gone; fails with the reason when the file could not be read or
// written.
FileResult iniwrite(Files& files, const Ini& ini, std::string_view file, std::string_view section);

}  // namespace platform
