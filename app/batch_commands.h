// The batch commands: code generation and the queue listing without a screen.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_result.h"
#include "platform/ini.h"

namespace pc {
class Dos;
}

namespace app {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;

// A name or text from a file or the command line as a message shows it:
// control bytes (00h-1Fh, 7Fh) and a backslash before one become escapes
// ("\x1b"), so that no byte of it acts on the terminal or splits a log line.
// Other bytes, UTF-8 included, stay as they are.
std::string visible(std::string_view text);

// The files every command reads besides its own input: "velksd.ini" and the
// header file that CABFILE of `ini` names.
std::vector<std::string> settingsFiles(const platform::Ini& ini);

// True, with "velksd: OUT: is the input IN; nothing written" on `messages`,
// when `output` names the same file (in any case, through any link) as one
// of `inputs` that exists.
bool writesOverInput(pc::Dos& dos, const std::vector<std::string>& inputs, std::string_view output,
                     std::ostream& messages);

// Tells on `messages` which other names of a file written through a
// temporary file keep its old bytes: `count` and `others` as
// host::hardLinksOf() found them before the write, each other name shown in
// the directory of `target` as it was given.
void tellHardLinks(std::string_view target, size_t count, const std::vector<std::string>& others,
                   std::ostream& messages);

// The message for a design that could not be read: "velksd: FILE is not a
// design file (why)" or "velksd: FILE: An error ocurred loading the file:
// reason", without a line end; for a text design that says what no record
// can hold, "FILE:LINE:COLUMN: error: what".
std::string loadFailureText(std::string_view design, const platform::FileResult& result);

// The generated file's default name: the design's name up to its first dot
// (in the design's own directory) plus ".PRG", or ".prg" when the design's
// name is written in lower case (its extension, or else its name).
std::string defaultCodeName(std::string_view design);

// The imported design's default name: the source's name up to its first
// dot (in the source's own directory) plus ".PRF" (".prf" as above).
std::string defaultDesignName(std::string_view source);

// What --utf8 and --lf of generate ask for beyond velksd.ini.
struct CodeFlags {
    bool utf8 = false;                                   // UTF-8 code whatever ENCODING says
    bool lf = false;                                     // LF line ends whatever LINEEND says
    bool strict = false;                                 // errors of the design are fatal: nothing written
    bool harbour = false;                                // box.ch frames, UTF-8 and LF whatever PROFILE says
    std::optional<std::string> function = std::nullopt;  // the function's name (one design)
};

// velksd generate DESIGN [-o OUT] [--strict] [--utf8] [--lf], in `directory`
// as the current directory: loads "velksd.ini" and DESIGN, tells the design's
// errors, and writes the code with the header file (with `strict`, only when
// there are none). A text that would put a line of its own into the code is
// refused whatever `strict` says; an unreadable velksd.ini or header file
// fails; OUT may not be any of the inputs. Message boxes go to `messages` as
// "velksd: FILE: text".
int generateCommand(const std::filesystem::path& directory, std::string_view design,
                    const std::optional<std::string>& output, std::ostream& messages, CodeFlags flags = {});
// velksd generate A B ... -o OUT: the header once, then one function for
// each design, named by --function (one design), a text design's own
// name, FUNCTIONNAME, or (several designs and no setting) each file's name;
// two designs that would give one name (in Clipper's 10 significant
// characters) are refused with both files named. OUT "-" writes the code to
// `standardOutput`.
int generateCommand(const std::filesystem::path& directory, const std::vector<std::string>& designs,
                    const std::optional<std::string>& output, std::ostream& messages, CodeFlags flags,
                    std::ostream* standardOutput);

// velksd list DESIGN: the queue browser's line of every entity on `out`,
// each passed through `encode` (for example into UTF-8) before its newline,
// so a control byte inside a line never breaks it.
int listCommand(const std::filesystem::path& directory, std::string_view design, std::ostream& out,
                std::ostream& messages, const std::function<std::string(std::string_view)>& encode = {});

// velksd import SOURCE [-o DESIGN] [--function NAME] [--strict] [--utf8]: the
// screen statements of a Clipper source as a design. The source is code page
// 437, or UTF-8 where it reads as such (platform::looksUtf8) or `utf8` says
// so; a UTF-8 character code page 437 lacks is read as '?' and noted as
// "SOURCE:LINE: changed: ...". Line ends may be CR LF or LF. Each statement
// it skips is reported on `messages` as "SOURCE:LINE: skipped: STATEMENT"
// (passed through `encode`), with "(reason)" after it where a value does not
// fit; then
// "velksd: DESIGN: imported N entities, skipped M statements" ("1 entity",
// "1 statement"). With `strict` a skipped statement is an error and nothing
// is written. A text design (DESIGN.vsd, or "-": the text on
// `standardOutput`) keeps the name of a FUNCTION without parameters. With
// `all`, every function that holds a screen statement becomes
// OUTPUT/NAME.vsd (OUTPUT a folder). `table` gives the GETs of FIELD->NAME
// their types (a table that cannot be read: nothing written).
int importCommand(const std::filesystem::path& directory, std::string_view source,
                  const std::optional<std::string>& output, const std::optional<std::string>& function, bool strict,
                  std::ostream& messages, const std::function<std::string(std::string_view)>& encode = {},
                  bool utf8 = false, std::ostream* standardOutput = nullptr, bool all = false,
                  const std::optional<std::string>& table = std::nullopt);

}  // namespace app
