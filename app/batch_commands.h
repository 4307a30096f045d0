// The batch commands: code generation and the queue listing without a screen.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace app {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;

// The message for a design that could not be read: "velksd: FILE is not a
// design file (why)" or "velksd: FILE: An error ocurred loading the file:
// reason", without a line end.
std::string loadFailureText(std::string_view design, const platform::FileResult& result);

// The generated file's default name: the design's name up to its first dot
// (in the design's own directory) plus ".PRG".
std::string defaultCodeName(std::string_view design);

// The imported design's default name: the source's name up to its first
// dot (in the source's own directory) plus ".PRF".
std::string defaultDesignName(std::string_view source);

// What --utf8 and --lf of generate ask for beyond velksd.ini.
struct CodeFlags {
    bool utf8 = false;  // UTF-8 code whatever ENCODING says
    bool lf = false;    // LF line ends whatever LINEEND says
    bool strict = false;  // errors of the design are fatal: nothing written
};

// velksd generate DESIGN [-o OUT] [--strict] [--utf8] [--lf], in `directory`
// as the current directory: loads "velksd.ini" and DESIGN, tells the design's
// errors, and writes the code with the header file (with `strict`, only when
// there are none). Message boxes go to `messages` as "velksd: FILE: text".
int generateCommand(const std::filesystem::path& directory, std::string_view design,
                    const std::optional<std::string>& output, std::ostream& messages, CodeFlags flags = {});

// velksd list DESIGN: the queue browser's line of every entity on `out`,
// each passed through `encode` (for example into UTF-8) before its newline,
// so a control byte inside a line never breaks it.
int listCommand(const std::filesystem::path& directory, std::string_view design, std::ostream& out,
                std::ostream& messages,
                const std::function<std::string(std::string_view)>& encode = {});

// velksd import SOURCE [-o DESIGN] [--function NAME] [--strict] [--utf8]: the
// screen statements of a Clipper source as a design. The source is code page
// 437, or UTF-8 where it reads as such (platform::looksUtf8) or `utf8` says
// so; a UTF-8 character code page 437 lacks is read as '?' and noted as
// "SOURCE:LINE: changed: ...". Line ends may be CR LF or LF. Each statement
// it skips is reported on `messages` as "SOURCE:LINE: skipped: STATEMENT"
// (passed through `encode`), with "(reason)" after it where a value does not
// fit; then
// "velksd: DESIGN: imported N entities, skipped M statements". With `strict`
// a skipped statement is an error and nothing is written. `table` gives the
// GETs of FIELD->NAME their types (a table that cannot be read: nothing written).
int importCommand(const std::filesystem::path& directory, std::string_view source,
                  const std::optional<std::string>& output, const std::optional<std::string>& function, bool strict,
                  std::ostream& messages, const std::function<std::string(std::string_view)>& encode = {},
                  bool utf8 = false, const std::optional<std::string>& table = std::nullopt);

}  // namespace app
