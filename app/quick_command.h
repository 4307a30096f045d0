// velksd quick TABLE [-o DESIGN] [--fields NAME,NAME,...]: a design that
// edits a record of a table, in one step.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// In `directory` as the current directory: reads TABLE's structure and
// writes the quick screen of its fields (those of `fields`, comma-separated,
// in that order) to `output`, or to TABLE's name up to its first dot plus
// ".PRF", which must not exist yet. Fields that do not fit and fields of a
// type a screen does not edit are named on `messages`.
int quickCommand(const std::filesystem::path& directory, std::string_view table,
                 const std::optional<std::string>& output, const std::optional<std::string>& fields,
                 std::ostream& messages);

}  // namespace app
