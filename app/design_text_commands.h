// The commands of text designs: velksd convert IN OUT and velksd text DESIGN.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace app {

// velksd convert IN OUT in `directory`: the design IN written as OUT, each
// in the format its name says (".vsd" text, any other binary), record for
// record, so nothing a record holds is lost. The header keys of a text
// design have no place in a binary one: converting them to binary says on
// `messages` that they were dropped. OUT may not be IN.
int convertCommand(const std::filesystem::path& directory, std::string_view input, std::string_view output,
                   std::ostream& messages);

// velksd text DESIGN in `directory`: the design, either format, as canonical
// text on `out` (a textconv diff driver for git).
int textCommand(const std::filesystem::path& directory, std::string_view design, std::ostream& out,
                std::ostream& messages);

}  // namespace app
