// The code generator: the design as one Clipper function, FUNCTION VELKSD(),
// byte for byte. A function of the queue and the settings, read once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace designio {

// What the generated text depends on besides the queue.
struct CodeSettings {
    std::string indent;        // the blanks before every statement line (INDENT)
    bool localGetList = true;  // LOCAL GetList, or MEMVAR GetList (LOCALGETLIST)
    std::string header;        // the text of the CABFILE header file, lines ended with CR LF
    bool utf8 = false;         // UTF-8 code, or code page 437 (ENCODING)
    bool lf = false;           // LF line ends, or CR LF (LINEEND)
    // Harbour's frames (box.ch names, #include "box.ch" after the header);
    // PROFILE=HARBOUR also sets utf8 and lf.
    bool harbour = false;
    std::string function = {};  // the function's name; "" for VELKSD
};

// The name FUNCTIONNAME (`setting`) gives the function of the design file
// `design`: "" gives VELKSD, FILE (any case) the file's name up to its
// first dot in capitals, any other value itself.
std::string functionNameFor(std::string_view setting, std::string_view design);

// What Clipper makes of a function name: a name that is no identifier is
// refused by the compiler; one longer than 10 characters is cut to its
// first 10, so two such names can meet.
enum class NameFault { None, NotIdentifier, TooLong };
NameFault functionNameFault(std::string_view name);
// Two function names Clipper takes for one (equal in their first 10
// characters, in any case).
bool sameFunction(std::string_view a, std::string_view b);

// One design of a source of several functions, with its function's name.
struct NamedDesign {
    const EntityQueue* queue = nullptr;
    std::string function = {};
};

// INDENT(): the blanks before every statement line.
std::string indent(const platform::Ini& hIni);

// The settings of the configuration, with the header file named by CABFILE
// read whole (see readHeader(); missing: no header), its lines ended with
// CR LF as the code's are; ENCODING and LINEEND. Fails with the reason when
// the header file exists and cannot be read: no code may go without it.
platform::Result<CodeSettings> readCodeSettings(const platform::Ini& hIni, platform::Files& files);
// The same where the code is only measured or looked at: a header that
// cannot be read is left out.
CodeSettings codeSettings(const platform::Ini& hIni, platform::Files& files);

// The whole text: the header, then the function for the queue. In UTF-8,
// every code page 437 byte of the text becomes its Unicode character; a
// header that is UTF-8 already (platform::looksUtf8) is kept as it is.
std::string generateCode(const EntityQueue& aQueue, const CodeSettings& settings);
// The header once, then one function for each design, a blank line between.
std::string generateCode(const std::vector<NamedDesign>& designs, const CodeSettings& settings);

}  // namespace designio
