// Replacing a file on the host so that a failure never costs the old one.
//
// The new bytes go to a temporary file in the target's own directory, named
// after the target (sideFileName(target, "tmp-XXXXXX"); ".velksd-tmp-XXXXXX"
// where the target's name is too long for that), which is renamed
// over the target only when every byte was written and flushed. A target
// with other hard links is replaced the same way: its other names keep the
// old bytes (see hardLinksOf()), and no name ever holds a mix of the two.
// The target's mode, and owner and group where the process may set them,
// carry over; a symbolic link is written through to the file it names; a
// target that exists and is not a regular file, or that has no write
// permission bit at all, is refused (also for root). A temporary file is
// removed on every failure, and on SIGINT, SIGTERM and SIGHUP by the handler
// that installTemporaryCleanup() sets up.
//
// Errors are errno values, or kNotRegularFile.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The target exists and is not a regular file (a device, a FIFO, a socket).
inline constexpr int kNotRegularFile = -1000;

// An error code in words for the user ("no space left on the disk").
std::string fileErrorText(int error);

// The path of a file beside `target` that belongs to it:
// ".<target's name>.velksd-<what>" in the target's directory, so that a user
// who finds one knows whose it is. The writer's temporary files use `what` =
// "tmp-" and six random characters; a recovery copy uses "recovery".
std::string sideFileName(std::string_view target, std::string_view what);

// The other names of a file with more than one hard link, as far as they can
// be found (its own directory is searched); `count` is the number of links,
// the file's own name included, 0 when it does not exist.
struct HardLinks {
    size_t count = 0;
    std::vector<std::string> others;  // paths in the file's directory
};
HardLinks hardLinksOf(const std::string& path);

class Replacement {
public:
    Replacement() = default;
    ~Replacement();  // abandons the work unless committed
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Checks the target and makes the temporary file. 0 or an error.
    int begin(const std::string& target);
    // 0 or an error; after an error every later call fails with it.
    int write(const void* data, size_t bytes);
    // Flushes, closes and renames over the target. 0 or an error; on an error
    // the temporary file is gone and the target as it was.
    int commit();
    // Removes the temporary file, if any.
    void abandon();

    bool active() const { return fd_ >= 0; }
    // The file the bytes will replace (a symbolic link resolved).
    const std::string& target() const { return target_; }

private:
    int fail(int error);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
    bool existed_ = false;
    struct stat old_ {};
};

// Writes `path` through a Replacement: `write` fills the stream and returns
// false with `error` set when it fails. On failure returns false with `error`
// in words, and any earlier file at `path` is as it was.
bool replaceFile(const std::string& path, const std::function<bool(std::FILE*, std::string& error)>& write,
                 std::string& error);

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the live
// temporary files and then end the process as the signal would. A handler
// installed later (the designer's) calls removeLiveTemporaries() itself.
void installTemporaryCleanup();
// Async-signal-safe: removes every temporary file a Replacement holds and
// every path held with holdTemporary() (files first, then directories).
void removeLiveTemporaries();
// Scratch files and directories of the run that a signal must not leave
// behind; release a path once it is gone.
void holdTemporary(const std::string& path);
void releaseTemporary(const std::string& path);

}  // namespace host
