#include "pc/dos.h"

#include "host/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pc {

namespace {

constexpr size_t kMaxOpenFiles = 255;

uint16_t errorFromErrno(int err, uint16_t fallback) {
    switch (err) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kDosAccessDenied;
    case EMFILE:
    case ENFILE: return kDosTooManyOpen;
    case EEXIST: return kDosFileExists;
    case EBADF: return kDosInvalidHandle;
    default: return fallback;
    }
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Sharing bits of an open mode; compatibility mode (0) shares like deny-none.
int sharingOf(uint8_t mode) { return mode & 0x70; }
int accessOf(uint8_t mode) { return mode & 0x07; }
bool reads(int access) { return access == kDosRead || access == kDosReadWrite; }
bool writes(int access) { return access == kDosWrite || access == kDosReadWrite; }

// True when an open with (access, sharing) may coexist with one that holds
// (heldAccess, heldSharing) on the same file.
bool compatible(int access, int sharing, int heldAccess, int heldSharing) {
    auto denies = [](int share, int acc) {
        switch (share) {
        case kDosDenyAll: return true;
        case kDosDenyWrite: return writes(acc);
        case kDosDenyRead: return reads(acc);
        default: return false;
        }
    };
    return !denies(heldSharing, access) && !denies(sharing, heldAccess);
}

// A write that failed: a missing permission is a denial, anything else a fault.
uint16_t writeError(int error) {
    return error == EACCES || error == EPERM || error == EROFS ? uint16_t(kDosAccessDenied) : uint16_t(kDosWriteFault);
}

}  // namespace

struct Dos::OpenFile {
    int fd = -1;
    int access = 0;
    int sharing = 0;
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<host::Replacement> replacement;  // set for a handle from replace()
};

bool Dos::failed(uint16_t dosError, int hostError) {
    lastError_ = dosError;
    lastHostError_ = hostError;
    return false;
}

bool Dos::succeeded() {
    lastError_ = kDosOk;
    lastHostError_ = 0;
    return true;
}

Dos::Dos(fs::path currentDirectory) : cwd_(std::move(currentDirectory)) {}

Dos::~Dos() {
    for (auto& [handle, file] : files_) {
        if (!file->replacement) ::close(file->fd);
        delete file;
    }
    files_.clear();
    if (!private_.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(private_, ec)) host::releaseTemporary(entry.path().string());
        fs::remove_all(private_, ec);
        host::releaseTemporary(private_.string());
    }
}

const fs::path& Dos::privateDirectory() {
    if (private_.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/velksd-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) {  // mkdtemp makes it 0700
            private_ = buffer.data();
            host::holdTemporary(private_.string());
        }
    }
    return private_;
}

fs::path Dos::hostPath(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');

    fs::path base = cwd_;
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[0] == '?' && rest[1] == ':') {
        base = privateDirectory();
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        // Every drive is mounted on the current directory: its root and its
        // current directory are both that directory.
        rest.remove_prefix(2);
    } else if (!rest.empty() && rest[0] == '/') {
        base = "/";
        rest.remove_prefix(1);
    }

    // Walk the components, taking a case-insensitive match where the exact
    // name does not exist and exactly one entry matches.
    fs::path path = base;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            path = path.parent_path();
            continue;
        }
        fs::path exact = path / std::string(part);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(exact, ec)) || !fs::is_directory(path, ec)) {
            path = exact;
            continue;
        }
        fs::path match;
        int matches = 0;
        for (const auto& entry : fs::directory_iterator(path, ec)) {
            if (equalNoCase(entry.path().filename().string(), part)) {
                match = entry.path();
                ++matches;
            }
        }
        path = matches == 1 ? match : exact;
    }
    return path;
}

int Dos::create(std::string_view name, uint8_t attributes) {
    if (files_.size() >= kMaxOpenFiles) {
        failed(kDosTooManyOpen, 0);
        return -1;
    }
    fs::path path = hostPath(name);
    mode_t mode = (attributes & 0x01) ? 0444 : 0666;  // read-only attribute
    int fd;
    do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A name that cannot be created is missing a directory, not a file.
        failed(errno == ENOENT ? uint16_t(kDosPathNotFound) : errorFromErrno(errno, kDosAccessDenied), errno);
        return -1;
    }
    struct stat st {};
    ::fstat(fd, &st);
    auto* file = new OpenFile{fd, kDosReadWrite, 0, st.st_dev, st.st_ino, nullptr};
    int handle = nextHandle_++;
    files_[handle] = file;
    succeeded();
    return handle;
}

int Dos::createUnique(std::string_view dir, std::string& path) {
    if (files_.size() >= kMaxOpenFiles) {
        failed(kDosTooManyOpen, 0);
        return -1;
    }
    std::string prefix(dir);
    if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
    fs::path hostDir = hostPath(prefix.empty() ? "." : prefix);
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(8, '0');
        for (char& c : name) c = kDigits[random() % 36];
        fs::path candidate = hostDir / name;
        // Ordinary permissions (the umask applies): a file saved through a
        // temporary twin keeps them; region files are private by their directory.
        int fd;
        do fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            failed(errno == ENOENT ? uint16_t(kDosPathNotFound) : errorFromErrno(errno, kDosPathNotFound), errno);
            return -1;
        }
        struct stat st {};
        ::fstat(fd, &st);
        if (!private_.empty() && hostDir == private_) host::holdTemporary(candidate.string());
        int handle = nextHandle_++;
        files_[handle] = new OpenFile{fd, kDosReadWrite, 0, st.st_dev, st.st_ino, nullptr};
        path = prefix + name;
        succeeded();
        return handle;
    }
    failed(kDosAccessDenied, 0);
    return -1;
}

int Dos::open(std::string_view name, uint8_t mode) {
    int access = accessOf(mode);
    int sharing = sharingOf(mode);
    if (access > kDosReadWrite || (mode & 0x08) || sharing > kDosDenyNone) {
        failed(kDosInvalidAccess, 0);
        return -1;
    }
    if (files_.size() >= kMaxOpenFiles) {
        failed(kDosTooManyOpen, 0);
        return -1;
    }
    fs::path path = hostPath(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        failed(errorFromErrno(errno, kDosFileNotFound), errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        failed(kDosAccessDenied, S_ISDIR(st.st_mode) ? EISDIR : host::kNotRegularFile);
        return -1;
    }
    for (const auto& [handle, held] : files_) {
        if (held->device == st.st_dev && held->inode == st.st_ino &&
            !compatible(access, sharing, held->access, held->sharing)) {
            failed(kDosSharingViolation, 0);
            return -1;
        }
    }
    int flags = access == kDosRead ? O_RDONLY : access == kDosWrite ? O_WRONLY : O_RDWR;
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failed(errorFromErrno(errno, kDosAccessDenied), errno);
        return -1;
    }
    int handle = nextHandle_++;
    files_[handle] = new OpenFile{fd, access, sharing, st.st_dev, st.st_ino, nullptr};
    succeeded();
    return handle;
}

long Dos::read(int handle, void* out, size_t bytes) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        failed(kDosInvalidHandle, 0);
        return -1;
    }
    if (!reads(it->second->access)) {
        failed(kDosAccessDenied, 0);
        return -1;
    }
    size_t done = 0;
    auto* bytesOut = static_cast<char*>(out);
    while (done < bytes) {
        ssize_t n = ::read(it->second->fd, bytesOut + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed(kDosReadFault, errno);
            return done > 0 ? long(done) : -1;  // what arrived before the fault counts
        }
        if (n == 0) break;
        done += size_t(n);
    }
    succeeded();
    return long(done);
}

long Dos::write(int handle, const void* in, size_t bytes) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        failed(kDosInvalidHandle, 0);
        return -1;
    }
    if (!writes(it->second->access)) {
        failed(kDosAccessDenied, 0);
        return -1;
    }
    if (it->second->replacement) {
        if (int error = it->second->replacement->write(in, bytes)) {
            failed(writeError(error), error);
            return -1;
        }
        succeeded();
        return long(bytes);
    }
    size_t done = 0;
    const auto* bytesIn = static_cast<const char*>(in);
    while (done < bytes) {
        ssize_t n = ::write(it->second->fd, bytesIn + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed(kDosWriteFault, errno);
            return done > 0 ? long(done) : -1;
        }
        done += size_t(n);
    }
    succeeded();
    return long(done);
}

int Dos::replace(std::string_view name) {
    if (files_.size() >= kMaxOpenFiles) {
        failed(kDosTooManyOpen, 0);
        return -1;
    }
    auto replacement = std::make_unique<host::Replacement>();
    if (int error = replacement->begin(hostPath(name).string())) {
        uint16_t code = error == ENOENT                  ? uint16_t(kDosPathNotFound)
                        : error == host::kNotRegularFile ? uint16_t(kDosAccessDenied)
                                                         : errorFromErrno(error, kDosAccessDenied);
        failed(code, error);
        return -1;
    }
    auto* file = new OpenFile{-1, kDosWrite, kDosDenyAll, 0, 0, std::move(replacement)};
    int handle = nextHandle_++;
    files_[handle] = file;
    succeeded();
    return handle;
}

bool Dos::commit(int handle) {
    auto it = files_.find(handle);
    if (it == files_.end() || !it->second->replacement) return failed(kDosInvalidHandle, 0);
    int error = it->second->replacement->commit();
    delete it->second;
    files_.erase(it);
    if (error) return failed(writeError(error), error);
    return succeeded();
}

std::optional<FileIdentity> Dos::identify(std::string_view name) {
    struct stat st {};
    if (::stat(hostPath(name).c_str(), &st) != 0) {
        failed(errorFromErrno(errno, kDosFileNotFound), errno);
        return std::nullopt;
    }
    succeeded();
    return FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

long Dos::seek(int handle, long offset, DosSeek origin) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        failed(kDosInvalidHandle, 0);
        return -1;
    }
    int whence = origin == kDosSeekSet ? SEEK_SET : origin == kDosSeekCur ? SEEK_CUR : SEEK_END;
    off_t position = ::lseek(it->second->fd, offset, whence);
    if (position < 0) {
        failed(kDosInvalidFunction, 0);
        return -1;
    }
    succeeded();
    return long(position);
}

bool Dos::close(int handle) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        failed(kDosInvalidHandle, 0);
        return false;
    }
    int result = it->second->replacement ? 0 : ::close(it->second->fd);
    if (result != 0 && errno == EINTR) result = 0;  // the descriptor is released all the same
    delete it->second;                              // a replacement not committed is dropped
    files_.erase(it);
    if (result == 0)
        succeeded();
    else
        failed(kDosWriteFault, errno);
    return result == 0;
}

bool Dos::remove(std::string_view name) {
    fs::path path = hostPath(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        failed(kDosAccessDenied, EISDIR);
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        failed(errorFromErrno(errno, kDosAccessDenied), errno);
        return false;
    }
    host::releaseTemporary(path.string());
    succeeded();
    return true;
}

bool Dos::rename(std::string_view from, std::string_view to) {
    fs::path source = hostPath(from);
    fs::path target = hostPath(to);
    int renamed;
    do renamed = ::rename(source.c_str(), target.c_str());
    while (renamed != 0 && errno == EINTR);
    if (renamed != 0) {
        failed(errorFromErrno(errno, kDosAccessDenied), errno);
        return false;
    }
    succeeded();
    return true;
}

bool Dos::exists(std::string_view name) {
    std::error_code ec;
    bool found = fs::exists(hostPath(name), ec);
    lastError_ = found ? kDosOk : kDosFileNotFound;
    return found;
}

}  // namespace pc
