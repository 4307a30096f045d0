/*
 * Turns file failures into text for the user and maps DOS error codes to FileError. fromDos
 * consults the host's errno first, since it is more precise, and falls back to the DOS code only
 * when no host error is given; reason() then joins a failure's words with its detail.
 */
#include "platform/file_result.h"

#include <cerrno>

#include "host/replace_file.h"
#include "pc/dos.h"

namespace platform {

namespace {

const char* words(FileError error) {
    switch (error) {
    // Success has no words; reason() returns "" before asking.
    case FileError::None: return "";
    case FileError::NotFound: return "no such file";
    case FileError::PathNotFound: return "no such directory";
    case FileError::Denied: return "permission denied";
    case FileError::NotAFile: return "not a regular file";
    case FileError::DiskFull: return "no space left on the disk";
    case FileError::ReadFault: return "read error";
    case FileError::WriteFault: return "write error";
    case FileError::TooLarge: return "too large";
    case FileError::BadContent: return "unexpected content";
    case FileError::SameFile: return "it is the input file";
    case FileError::Other: return "failed";
    }
    // Reached only for a value outside the enumerators.
    return "failed";
}

}  // namespace

std::string FileResult::reason() const {
    if (ok()) return {};
    if (detail.empty()) return words(error);
    // For these two kinds the detail stands alone, without words: "unexpected content" or "failed"
    // would only come before it.
    if (error == FileError::BadContent || error == FileError::Other) return detail;
    // For example Denied with the detail "read-only file system" reads "permission denied:
    // read-only file system".
    return std::string(words(error)) + ": " + detail;
}

FileResult FileResult::fromDos(int dosError, int hostError) {
    // A DOS success wins even when a host error is given.
    if (dosError == pc::kDosOk) return {};
    switch (hostError) {
    // No host error: the DOS code decides, in the switch below.
    case 0: break;
    case ENOSPC: return failure(FileError::DiskFull);
    case EDQUOT: return failure(FileError::DiskFull, "disk quota exceeded");
    case EACCES:
    case EPERM: return failure(FileError::Denied);
    case EROFS: return failure(FileError::Denied, "read-only file system");
    // The host gives ENOENT both for a missing file and for a missing directory on the way; the
    // DOS code tells them apart.
    case ENOENT: return failure(dosError == pc::kDosPathNotFound ? FileError::PathNotFound : FileError::NotFound);
    case ENOTDIR: return failure(FileError::PathNotFound, "not a directory");
    case EISDIR: return failure(FileError::NotAFile, "a directory");
    case host::kNotRegularFile: return failure(FileError::NotAFile);
    case EFBIG: return failure(FileError::TooLarge);
    case ENOMEM: return failure(FileError::TooLarge, "out of memory");
    // An errno not mapped here becomes Other, with the host's own text as its detail.
    default: return failure(FileError::Other, host::fileErrorText(hostError));
    }
    switch (dosError) {
    case pc::kDosOk: return {};
    case pc::kDosFileNotFound: return failure(FileError::NotFound);
    case pc::kDosPathNotFound: return failure(FileError::PathNotFound);
    case pc::kDosAccessDenied:
    case pc::kDosInvalidAccess:
    case pc::kDosSharingViolation: return failure(FileError::Denied);
    case pc::kDosReadFault: return failure(FileError::ReadFault);
    case pc::kDosWriteFault: return failure(FileError::WriteFault);
    // Any other DOS code becomes Other with no detail, so reason() gives "failed".
    default: return failure(FileError::Other);
    }
}

}  // namespace platform
