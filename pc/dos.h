// DOS file services over the host file system.
//
// Names are taken as a DOS user types them: a backslash separates
// directories, a name that does not exist exactly is matched without regard to
// case ("SCREEN.PRF" opens "screen.prf"), and creating a file reuses such a
// match instead of making a twin. A drive letter ("C:\", "c:X.PRG", "D:")
// names the current directory given at construction, as a drive mounted
// there would. Scratch files live on the pseudo drive "?:\", a private
// directory made for this run (mode 0700) and removed with everything in it
// when the Dos object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

namespace pc {

// DOS error codes as the services report them.
enum DosError : uint16_t {
    kDosOk = 0,
    kDosInvalidFunction = 1,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpen = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosInvalidAccess = 12,
    kDosWriteFault = 29,
    kDosReadFault = 30,
    kDosSharingViolation = 32,
    kDosFileExists = 80,
};

// Open mode byte: access in bits 0-2, sharing in bits 4-6.
enum DosOpenMode : uint8_t {
    kDosRead = 0x00,
    kDosWrite = 0x01,
    kDosReadWrite = 0x02,
    kDosDenyAll = 0x10,  // exclusive
    kDosDenyWrite = 0x20,
    kDosDenyRead = 0x30,
    kDosDenyNone = 0x40,  // shared
};

enum DosSeek : uint8_t { kDosSeekSet = 0, kDosSeekCur = 1, kDosSeekEnd = 2 };

// The root of the run's scratch directory; no user types a drive "?".
inline constexpr std::string_view kScratchDrive = "?:\\";

// Which file a name stands for on the host, links followed.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class Dos {
public:
    explicit Dos(std::filesystem::path currentDirectory = std::filesystem::current_path());
    ~Dos();  // closes every handle, removes the private directory
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // Every call returns -1 (or false) on failure and sets lastError() and
    // lastHostError() (the host's errno, or host::kNotRegularFile); on
    // success both are 0. Handles are 5 and up.

    // Creates or truncates a file, open for reading and writing (int 21h 3Ch).
    int create(std::string_view name, uint8_t attributes = 0);
    // Creates a new file with a unique name in directory `dir` (int 21h 5Ah);
    // `path` receives dir plus the generated name (at most 8 characters,
    // no extension, so "C:\" plus the name fits 12 bytes with its NUL).
    int createUnique(std::string_view dir, std::string& path);
    // Opens an existing file (int 21h 3Dh) with an open mode byte.
    int open(std::string_view name, uint8_t mode);
    // Reads or writes up to `bytes`; returns the count moved or -1.
    long read(int handle, void* out, size_t bytes);
    long write(int handle, const void* in, size_t bytes);
    // Opens a write-only handle whose bytes replace the file `name` when
    // commit() is called: they go to a temporary file beside it, and the old
    // file stays whole on any failure (see host::Replacement). A target that
    // is not a regular file or is read-only is refused.
    int replace(std::string_view name);
    // Ends a handle from replace(): the file now holds what was written.
    // On failure the old file is as it was; the handle is closed either way.
    // close() on such a handle drops what was written.
    bool commit(int handle);
    // Moves the file pointer; returns the new position or -1.
    long seek(int handle, long offset, DosSeek origin);
    bool close(int handle);
    // Deletes a file (int 21h 41h).
    bool remove(std::string_view name);
    // Renames a file (int 21h 56h). Unlike DOS, an existing target is
    // replaced in one step, so a file can be saved through a temporary twin.
    bool rename(std::string_view from, std::string_view to);
    // True when the name resolves to an existing file or directory.
    bool exists(std::string_view name);

    // The file `name` stands for, or nullopt when it does not exist.
    std::optional<FileIdentity> identify(std::string_view name);

    uint16_t lastError() const { return lastError_; }
    int lastHostError() const { return lastHostError_; }

    // Where a DOS name lands on the host: the exact name if it exists, else
    // the one case-insensitive match, else the name as given.
    std::filesystem::path hostPath(std::string_view name);
    const std::filesystem::path& privateDirectory();  // made on first use

private:
    struct OpenFile;
    std::filesystem::path cwd_;
    std::filesystem::path private_;
    std::map<int, OpenFile*> files_;
    bool failed(uint16_t dosError, int hostError);
    bool succeeded();

    uint16_t lastError_ = kDosOk;
    int lastHostError_ = 0;
    int nextHandle_ = 5;
};

}  // namespace pc
