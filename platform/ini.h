// INI file store: one section of a file of KEY=VALUE#COMMENT lines, loaded
// into three parallel lists, searched with a default, changed in place and
// written back whole.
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

// INILOAD: the section `section` (upper-cased) of the file; none when the
// file does not exist, an empty store when it cannot be read or has no such
// section.
Ini iniload(Files& files, std::string_view file, std::string_view section);
// The store of a file's text as INILOAD reads it (at most 65,516 bytes, a
// final byte 26 already dropped).
IniStore iniparse(std::string_view text, std::string_view section);

// INISEARCH: the value of the first entry whose key matches regardless of
// case and surrounding blanks, blanks removed at both ends; otherwise
// `fallback` unchanged. No store gives the fallback.
Value inisearch(const Ini& ini, std::string_view key, Value fallback = {});
// The same for a text setting.
std::string inisearchText(const Ini& ini, std::string_view key, std::string_view fallback);

// INISAVE: sets the value of an existing key (`key` is not upper-cased: pass
// it in upper case). The stored value is a blank, `value`, then blanks to the
// old value's length. Never adds a key; no store, no change.
void inisave(Ini& ini, std::string_view key, std::string_view value);

// The file text INIWRITE writes: header, one line per entry, byte 26.
std::string initext(const IniStore& store, std::string_view section);
// INIWRITE: replaces the file with the section. The text goes to a temporary
// file beside the target, which is then renamed over it, so a failed write
// leaves the old file as it was. Returns false when the file could not be
// written. Without a store nothing is written (and true is returned).
bool iniwrite(Files& files, const Ini& ini, std::string_view file, std::string_view section);

}  // namespace platform
