// The design check on the command line: velksd check DESIGN [--json], and the
// errors velksd generate reports before it writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"

namespace app {

// Prints the errors of the design `queue`, read from the file `design`, on
// `out`, one a line, and returns how many there were. `lines`: a text
// design's line of each entity, named in each line.
size_t printDesignErrors(std::string_view design, const designio::EntityQueue& queue, std::ostream& out,
                         const std::vector<size_t>& lines = {});

// velksd check DESIGN [--json] in `directory`: the findings on `out` (lines,
// or one JSON array), file errors on `messages`. 0 without errors, 1 with
// errors or when the design cannot be read.
// With `table`, the bound fields are checked against that table too.
int checkCommand(const std::filesystem::path& directory, std::string_view design, bool json, std::ostream& out,
                 std::ostream& messages, const std::optional<std::string>& table = std::nullopt);

}  // namespace app
