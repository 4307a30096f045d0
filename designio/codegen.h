// The code generator: the design as one Clipper function, FUNCTION VELKSD(),
// byte for byte. A function of the queue and the settings, read once.
#pragma once

#include <string>
#include <string_view>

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
};

// INDENT(): the blanks before every statement line.
std::string indent(const platform::Ini& hIni);

// The settings of the configuration, with the header file named by CABFILE
// read whole (see readHeader(); missing: no header), its lines ended with
// CR LF as the code's are; ENCODING and LINEEND. Fails with the reason when
// the header file exists and cannot be read: no code may go without it.
platform::FileResult codeSettings(const platform::Ini& hIni, platform::Files& files, CodeSettings& settings);
// The same where the code is only measured or looked at: a header that
// cannot be read is left out.
CodeSettings codeSettings(const platform::Ini& hIni, platform::Files& files);

// The whole text: the header, then the function for the queue. In UTF-8,
// every code page 437 byte of the text becomes its Unicode character; a
// header that is UTF-8 already (platform::looksUtf8) is kept as it is.
std::string generateCode(const EntityQueue& aQueue, const CodeSettings& settings);

}  // namespace designio
