// What became of reading or writing a file: done, or why not.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FileError : uint8_t {
    None,
    NotFound,      // no such file
    PathNotFound,  // a directory on the way is missing or not a directory
    Denied,        // no permission, read-only, or a directory where a file was meant
    NotAFile,      // the target exists and is not a regular file
    DiskFull,
    ReadFault,
    WriteFault,
    TooLarge,      // more than the program can hold
    BadContent,    // read, but not what the file should hold (detail says why)
    SameFile,      // the output would replace the input
    Other,
};

struct FileResult {
    FileError error = FileError::None;
    std::string detail;  // more about the failure, for the user; may be empty

    bool ok() const { return error == FileError::None; }
    explicit operator bool() const { return ok(); }

    // The failure in a few words for the user ("permission denied"), with the
    // detail after it; "" when the operation succeeded.
    std::string reason() const;

    static FileResult failure(FileError error, std::string detail = {}) { return {error, std::move(detail)}; }
    // The failure a DOS error code stands for; the host's error, when there
    // is one, says more precisely why.
    static FileResult fromDos(int dosError, int hostError = 0);
};

}  // namespace platform
