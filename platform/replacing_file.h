// Writing a file so that a failure never costs the old one: the bytes go to
// a new file beside the target, which replaces the target only when every
// byte was written. Every file the program saves goes through here.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_result.h"
#include "platform/files.h"

namespace platform {

class ReplacingFile {
public:
    ReplacingFile(Files& files, std::string_view target);
    ~ReplacingFile();  // abandons the work unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Fails when the target may not be written (a read-only file, a
    // directory, a bad path) or no file can be made beside it.
    FileResult open();
    // Buffered; a failure is remembered and reported by commit().
    void write(std::string_view bytes);
    // Writes what is buffered, closes, and renames over the target. On any
    // failure the temporary file is removed and the target left untouched.
    FileResult commit();

private:
    void flush();
    void fail();
    void abandon();

    Files& files_;
    std::string target_;
    std::string buffer_;
    int handle_ = -1;
    FileResult result_;
};

// The whole of `bytes` as the file `target`, through a ReplacingFile.
FileResult replaceFile(Files& files, std::string_view target, std::string_view bytes);

}  // namespace platform
