// The code generator: the design as one Clipper function, FUNCTION VELKSD(),
// byte for byte, into a file or into the preview text cPseudoCode.
#pragma once

#include <string>
#include <string_view>

#include "designio/design_state.h"
#include "designio/safe_file.h"
#include "designio/ui.h"
#include "platform/files.h"

namespace designio {

// The frame strings of the boxes (corners, sides, then the fill) and the
// line characters, code page 437.
inline constexpr std::string_view kDoubleFrame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA ";
inline constexpr std::string_view kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ";
inline constexpr std::string_view kScrollFrame = "         ";
inline constexpr std::string_view kHorizontalChar = "\xC4";
inline constexpr std::string_view kVerticalChar = "\xB3";

// The sink WRITEF writes to: the open file, or the preview text when the
// handle is platform::kPseudoHandle.
class CodeSink {
public:
    explicit CodeSink(std::string& pseudoCode) : handle_(platform::kPseudoHandle), pseudo_(&pseudoCode) {}
    explicit CodeSink(ReplacingFile& file) : handle_(0), file_(&file) {}
    int handle() const { return handle_; }
    void writef(std::string_view text) {
        if (handle_ == platform::kPseudoHandle) pseudo_->append(text);
        else file_->write(text);
    }

private:
    int handle_;
    std::string* pseudo_ = nullptr;
    ReplacingFile* file_ = nullptr;
};

// INDENT(): the blanks before every statement line.
std::string indent(const library::Ini& hIni);

// The whole text: `header`, then the function for the queue.
void generate(const EntityQueue& aQueue, const library::Ini& hIni, std::string_view header, CodeSink& sink);

// GENCODE: with `lToFile` writes the text to `cFile` (trailing blanks are not
// part of the name; the file is replaced only once all of it is written);
// otherwise builds state.cPseudoCode. The header is the file named by
// CABFILE. Shows "The code has been generated" or "An error ocurred saving
// the file" (title "Code Generate"); returns whether the code was generated.
bool gencode(DesignState& state, platform::Files& files, Ui& ui, std::string_view cFile, bool lToFile);

}  // namespace designio
