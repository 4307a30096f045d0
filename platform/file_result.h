// What became of reading or writing a file: done, or why not. The one shape
// of a failure the user should read: FileResult for an operation that gives
// nothing back (a write), Result<T> for one that gives a value (a read).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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
    TooLarge,    // more than the program can hold
    BadContent,  // read, but not what the file should hold (detail says why)
    SameFile,    // the output would replace the input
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

// The value an operation gives, or why it could not (a FileResult that is
// not ok). A failure never reads as success: an ok FileResult given as the
// failure counts as FileError::Other.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(FileResult failure) : failure_(std::move(failure)) {
        if (failure_.ok()) failure_.error = FileError::Other;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; asking a failure for it throws std::bad_optional_access. A
    // temporary's value is moved out, so that nothing refers into it.
    T& value() & { return value_.value(); }
    const T& value() const& { return value_.value(); }
    T value() && { return std::move(value_.value()); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` when there is none: for a caller that goes on
    // without what could not be read.
    T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }

    // Why not; FileResult{} (ok) on success.
    const FileResult& failure() const { return failure_; }
    std::string reason() const { return failure_.reason(); }

private:
    std::optional<T> value_;
    FileResult failure_;
};

}  // namespace platform
