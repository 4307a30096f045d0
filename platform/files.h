// The run time's file services over the DOS files of the modelled PC.
// Handles are numbers; -1 means failure, and ferror() then says why (a DOS
// error code). No call throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/dos.h"
#include "platform/file_result.h"

namespace platform {

// FOPEN modes: access plus sharing, as the DOS open mode byte.
enum FileMode : int {
    kFoRead = 0,
    kFoWrite = 1,
    kFoReadWrite = 2,
    kFoExclusive = 0x10,
    kFoDenyWrite = 0x20,
    kFoDenyRead = 0x30,
    kFoDenyNone = 0x40,  // shared
};

enum FileSeek : int { kFsSet = 0, kFsRelative = 1, kFsEnd = 2 };

// MEMOREAD reads at most this many bytes.
inline constexpr long kMemoReadLimit = 65516;

class Files {
public:
    explicit Files(pc::Dos& dos) : dos_(dos) {}

    int fcreate(std::string_view name, int attributes = 0);
    int fopen(std::string_view name, int mode = kFoRead);
    // Reads up to `bytes` into `buffer` (resized to what was read); returns the count.
    long fread(int handle, std::string& buffer, long bytes);
    // Writes `data`, or its first `bytes` bytes; returns the count written.
    long fwrite(int handle, std::string_view data, std::optional<long> bytes = std::nullopt);
    // Returns the new position, or -1.
    long fseek(int handle, long offset, int origin = kFsSet);
    bool fclose(int handle);
    // 0 when deleted, -1 otherwise.
    int ferase(std::string_view name);
    // Renames `from` to `to`, replacing `to` when it exists. 0 or -1.
    int frename(std::string_view from, std::string_view to);
    // Creates a new file with a unique name in the directory of `beside`
    // (for writing a temporary file next to a target); `path` receives its name.
    int fcreateBeside(std::string_view beside, std::string& path);
    // A write-only handle whose bytes replace `name` at fcommit() (see
    // pc::Dos::replace); fclose() without fcommit() drops them.
    int freplace(std::string_view name);
    bool fcommit(int handle);
    bool file(std::string_view name);
    int ferror() const { return error_; }
    // The host's error behind ferror(), and both as a result for the user.
    int hostError() const { return hostError_; }
    FileResult lastResult() const { return FileResult::fromDos(error_, hostError_); }

    // Whole file, at most kMemoReadLimit bytes, a final byte 26 dropped;
    // "" when it cannot be read.
    std::string memoread(std::string_view name);
    // The whole file, however large: memory follows what is read, never the
    // size the file claims.
    Result<std::string> readAll(std::string_view name);
    // Writes text followed by byte 26, replacing the file only when all of it
    // was written; false when any step failed.
    bool memowrit(std::string_view name, std::string_view text);

    pc::Dos& dos() { return dos_; }

private:
    void note() {
        error_ = dos_.lastError();
        hostError_ = dos_.lastHostError();
    }
    pc::Dos& dos_;
    int error_ = 0;
    int hostError_ = 0;
};

}  // namespace platform
