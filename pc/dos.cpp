#include "pc/dos.h"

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

}  // namespace

struct Dos::OpenFile {
    int fd = -1;
    int access = 0;
    int sharing = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

Dos::Dos(fs::path currentDirectory) : cwd_(std::move(currentDirectory)) {}

Dos::~Dos() {
    for (auto& [handle, file] : files_) {
        ::close(file->fd);
        delete file;
    }
    files_.clear();
    if (!private_.empty()) {
        std::error_code ec;
        fs::remove_all(private_, ec);
    }
}

const fs::path& Dos::privateDirectory() {
    if (private_.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/velksd-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) private_ = buffer.data();  // mkdtemp makes it 0700
    }
    return private_;
}

fs::path Dos::hostPath(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');

    fs::path base = cwd_;
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        // Drive C's root is the run's private directory; a bare "C:" means
        // the current directory, as it did for a program started on drive C.
        bool driveC = (rest[0] == 'c' || rest[0] == 'C');
        rest.remove_prefix(2);
        if (!rest.empty() && rest[0] == '/') {
            if (driveC) base = privateDirectory();
            rest.remove_prefix(1);
        }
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
        lastError_ = kDosTooManyOpen;
        return -1;
    }
    fs::path path = hostPath(name);
    mode_t mode = (attributes & 0x01) ? 0444 : 0666;  // read-only attribute
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        // A name that cannot be created is missing a directory, not a file.
        lastError_ = errno == ENOENT ? uint16_t(kDosPathNotFound) : errorFromErrno(errno, kDosAccessDenied);
        return -1;
    }
    struct stat st {};
    ::fstat(fd, &st);
    auto* file = new OpenFile{fd, kDosReadWrite, 0, st.st_dev, st.st_ino};
    int handle = nextHandle_++;
    files_[handle] = file;
    lastError_ = kDosOk;
    return handle;
}

int Dos::createUnique(std::string_view dir, std::string& path) {
    if (files_.size() >= kMaxOpenFiles) {
        lastError_ = kDosTooManyOpen;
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
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            lastError_ = errno == ENOENT ? uint16_t(kDosPathNotFound) : errorFromErrno(errno, kDosPathNotFound);
            return -1;
        }
        struct stat st {};
        ::fstat(fd, &st);
        int handle = nextHandle_++;
        files_[handle] = new OpenFile{fd, kDosReadWrite, 0, st.st_dev, st.st_ino};
        path = prefix + name;
        lastError_ = kDosOk;
        return handle;
    }
    lastError_ = kDosAccessDenied;
    return -1;
}

int Dos::open(std::string_view name, uint8_t mode) {
    int access = accessOf(mode);
    int sharing = sharingOf(mode);
    if (access > kDosReadWrite || (mode & 0x08) || sharing > kDosDenyNone) {
        lastError_ = kDosInvalidAccess;
        return -1;
    }
    if (files_.size() >= kMaxOpenFiles) {
        lastError_ = kDosTooManyOpen;
        return -1;
    }
    fs::path path = hostPath(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        lastError_ = errorFromErrno(errno, kDosFileNotFound);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        lastError_ = kDosAccessDenied;
        return -1;
    }
    for (const auto& [handle, held] : files_) {
        if (held->device == st.st_dev && held->inode == st.st_ino &&
            !compatible(access, sharing, held->access, held->sharing)) {
            lastError_ = kDosSharingViolation;
            return -1;
        }
    }
    int flags = access == kDosRead ? O_RDONLY : access == kDosWrite ? O_WRONLY : O_RDWR;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        lastError_ = errorFromErrno(errno, kDosAccessDenied);
        return -1;
    }
    int handle = nextHandle_++;
    files_[handle] = new OpenFile{fd, access, sharing, st.st_dev, st.st_ino};
    lastError_ = kDosOk;
    return handle;
}

long Dos::read(int handle, void* out, size_t bytes) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        lastError_ = kDosInvalidHandle;
        return -1;
    }
    if (!reads(it->second->access)) {
        lastError_ = kDosAccessDenied;
        return -1;
    }
    size_t done = 0;
    auto* bytesOut = static_cast<char*>(out);
    while (done < bytes) {
        ssize_t n = ::read(it->second->fd, bytesOut + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            lastError_ = kDosReadFault;
            return done > 0 ? long(done) : -1;  // what arrived before the fault counts
        }
        if (n == 0) break;
        done += size_t(n);
    }
    lastError_ = kDosOk;
    return long(done);
}

long Dos::write(int handle, const void* in, size_t bytes) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        lastError_ = kDosInvalidHandle;
        return -1;
    }
    if (!writes(it->second->access)) {
        lastError_ = kDosAccessDenied;
        return -1;
    }
    size_t done = 0;
    const auto* bytesIn = static_cast<const char*>(in);
    while (done < bytes) {
        ssize_t n = ::write(it->second->fd, bytesIn + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            lastError_ = kDosWriteFault;
            return done > 0 ? long(done) : -1;
        }
        done += size_t(n);
    }
    lastError_ = kDosOk;
    return long(done);
}

long Dos::seek(int handle, long offset, DosSeek origin) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        lastError_ = kDosInvalidHandle;
        return -1;
    }
    int whence = origin == kDosSeekSet ? SEEK_SET : origin == kDosSeekCur ? SEEK_CUR : SEEK_END;
    off_t position = ::lseek(it->second->fd, offset, whence);
    if (position < 0) {
        lastError_ = kDosInvalidFunction;
        return -1;
    }
    lastError_ = kDosOk;
    return long(position);
}

bool Dos::close(int handle) {
    auto it = files_.find(handle);
    if (it == files_.end()) {
        lastError_ = kDosInvalidHandle;
        return false;
    }
    int result = ::close(it->second->fd);
    delete it->second;
    files_.erase(it);
    lastError_ = result == 0 ? kDosOk : kDosWriteFault;
    return result == 0;
}

bool Dos::remove(std::string_view name) {
    fs::path path = hostPath(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        lastError_ = kDosAccessDenied;
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        lastError_ = errorFromErrno(errno, kDosAccessDenied);
        return false;
    }
    lastError_ = kDosOk;
    return true;
}

bool Dos::rename(std::string_view from, std::string_view to) {
    fs::path source = hostPath(from);
    fs::path target = hostPath(to);
    if (::rename(source.c_str(), target.c_str()) != 0) {
        lastError_ = errorFromErrno(errno, kDosAccessDenied);
        return false;
    }
    lastError_ = kDosOk;
    return true;
}

bool Dos::exists(std::string_view name) {
    std::error_code ec;
    bool found = fs::exists(hostPath(name), ec);
    lastError_ = found ? kDosOk : kDosFileNotFound;
    return found;
}

}  // namespace pc
