#include "host/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace host {

namespace {

// Live temporary files, for the signal handler. A slot's path is complete
// before `used` is set, and signals are blocked while a slot changes.
struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
constexpr int kSlots = 64;
Slot g_slots[kSlots];

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Blocks the cleanup signals for its lifetime.
class SignalGuard {
public:
    SignalGuard() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kCleanupSignals) sigaddset(&set, sig);
        sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalGuard() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    sigset_t saved_{};
};

void registerTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    for (Slot& slot : g_slots) {
        if (slot.used) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used = 1;
        return;
    }
}

void unregisterTemporary(const std::string& path) {
    for (Slot& slot : g_slots) {
        if (slot.used && path == slot.path) {
            slot.used = 0;
            return;
        }
    }
}

void cleanupAndDie(int sig) {
    removeLiveTemporaries();
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Follows symbolic links from `path` to the file they finally name, which
// need not exist. 0 or an error.
int resolve(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::vector<char> link(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (n < 0) return errno;
        std::string next(link.data(), size_t(n));
        path = next.starts_with('/') ? next : directoryOf(path) + "/" + next;
    }
    return ELOOP;
}

mode_t currentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

int writeAll(int fd, const char* data, size_t bytes) {
    while (bytes > 0) {
        ssize_t n = ::write(fd, data, bytes);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        bytes -= size_t(n);
    }
    return 0;
}

// The system calls that a signal may interrupt, tried again until they end
// otherwise. A close() interrupted has released its descriptor already.
int openRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int fsyncRetrying(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

int closeOnce(int fd) {
    int r = ::close(fd);
    return r != 0 && errno == EINTR ? 0 : r;
}

int renameRetrying(const char* from, const char* to) {
    int r;
    do r = ::rename(from, to);
    while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

std::string fileErrorText(int error) {
    switch (error) {
    case 0: return "";
    case kNotRegularFile: return "not a regular file";
    case ENOSPC: return "no space left on the disk";
    case EDQUOT: return "disk quota exceeded";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case ENOENT: return "no such file or directory";
    case ENOTDIR: return "not a directory";
    case EISDIR: return "is a directory";
    case EFBIG: return "file too large";
    case EIO: return "input/output error";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "file name too long";
    default: return std::strerror(error);
    }
}

std::string sideFileName(std::string_view target, std::string_view what) {
    const size_t slash = target.find_last_of('/');
    const std::string_view dir = slash == std::string_view::npos ? std::string_view{} : target.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? target : target.substr(slash + 1);
    return std::string(dir) + "." + std::string(name) + ".velksd-" + std::string(what);
}

HardLinks hardLinksOf(const std::string& path) {
    HardLinks links;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return links;
    links.count = size_t(st.st_nlink);
    if (links.count < 2) return links;
    std::string own = path;
    if (resolve(own) != 0) return links;
    const std::string dir = directoryOf(own);
    const std::string ownName = own.substr(own.find_last_of('/') == std::string::npos ? 0 : own.find_last_of('/') + 1);
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == ownName) continue;
            const std::string other = (dir == "/" ? "" : dir) + "/" + name;
            struct stat ost {};
            if (::lstat(other.c_str(), &ost) == 0 && ost.st_dev == st.st_dev && ost.st_ino == st.st_ino)
                links.others.push_back(other);
        }
        ::closedir(d);
    }
    std::sort(links.others.begin(), links.others.end());
    return links;
}

Replacement::~Replacement() { abandon(); }

int Replacement::fail(int error) {
    if (error_ == 0) error_ = error;
    abandon();
    return error_;
}

int Replacement::begin(const std::string& target) {
    abandon();
    error_ = 0;
    target_ = target;
    if (target_.empty()) return error_ = ENOENT;
    if (int error = resolve(target_)) return error_ = error;

    existed_ = ::stat(target_.c_str(), &old_) == 0;
    if (existed_) {
        if (S_ISDIR(old_.st_mode)) return error_ = EISDIR;
        if (!S_ISREG(old_.st_mode)) return error_ = kNotRegularFile;
        if ((old_.st_mode & 0222) == 0) return error_ = EACCES;  // read-only, also for root
        if (::access(target_.c_str(), W_OK) != 0) return error_ = errno;
    } else if (errno != ENOENT) {
        return error_ = errno;
    }

    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device seed;
    std::minstd_rand random(seed());
    // A target whose name leaves no room for the longer one gets a temporary
    // named by the directory alone.
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string what = "tmp-";
        for (int i = 0; i < 6; ++i) what += kDigits[random() % 36];
        const std::string name = shortName ? directoryOf(target_) + "/.velksd-" + what : sideFileName(target_, what);
        if (name.size() >= PATH_MAX) return error_ = ENAMETOOLONG;
        SignalGuard guard;
        int fd = openRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            if (errno == ENAMETOOLONG && !shortName) {
                shortName = true;
                continue;
            }
            return error_ = errno;
        }
        registerTemporary(name);
        fd_ = fd;
        temporary_ = name;
        return 0;
    }
    return error_ = EEXIST;
}

int Replacement::write(const void* data, size_t bytes) {
    if (error_) return error_;
    if (fd_ < 0) return error_ = EBADF;
    if (int error = writeAll(fd_, static_cast<const char*>(data), bytes)) return fail(error);
    return 0;
}

int Replacement::commit() {
    if (error_) return fail(error_);
    if (fd_ < 0) return error_ = EBADF;
    if (fsyncRetrying(fd_) != 0) return fail(errno);
    if (existed_) {
        if (old_.st_uid != ::geteuid() || old_.st_gid != ::getegid()) {
            // Owner and group where allowed; failing that, the group alone.
            if (::fchown(fd_, old_.st_uid, old_.st_gid) != 0) (void)::fchown(fd_, uid_t(-1), old_.st_gid);
        }
        if (::fchmod(fd_, old_.st_mode & 07777) != 0) return fail(errno);
    } else if (::fchmod(fd_, 0666 & ~currentUmask()) != 0) {
        return fail(errno);
    }
    int fd = fd_;
    fd_ = -1;
    if (closeOnce(fd) != 0) return fail(errno);

    // Renamed over the target whatever its links: rewriting a file in place
    // can leave it half written, so other hard links keep the old bytes.
    SignalGuard guard;
    if (renameRetrying(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
    unregisterTemporary(temporary_);
    temporary_.clear();
    return 0;
}

void Replacement::abandon() {
    if (fd_ >= 0) {
        closeOnce(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        SignalGuard guard;
        ::unlink(temporary_.c_str());
        unregisterTemporary(temporary_);
        temporary_.clear();
    }
}

bool replaceFile(const std::string& path, const std::function<bool(std::FILE*, std::string& error)>& write,
                 std::string& error) {
    // The bytes are made in memory first, so nothing touches the disk when
    // `write` fails.
    char* data = nullptr;
    size_t size = 0;
    std::FILE* memory = ::open_memstream(&data, &size);
    if (!memory) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = write(memory, error);
    if (std::fclose(memory) != 0 && ok) {
        error = "out of memory";
        ok = false;
    }
    if (ok) {
        Replacement file;
        int failed = file.begin(path);
        if (!failed) failed = file.write(data, size);
        if (!failed) failed = file.commit();
        if (failed) {
            error = fileErrorText(failed);
            ok = false;
        }
    }
    std::free(data);
    return ok;
}

void removeLiveTemporaries() {
    for (Slot& slot : g_slots) {
        if (slot.used) ::unlink(slot.path);
    }
    for (Slot& slot : g_slots) {
        if (slot.used) ::rmdir(slot.path);
    }
}

void holdTemporary(const std::string& path) {
    SignalGuard guard;
    registerTemporary(path);
}

void releaseTemporary(const std::string& path) {
    SignalGuard guard;
    unregisterTemporary(path);
}

void installTemporaryCleanup() {
    for (int sig : kCleanupSignals) {
        struct sigaction action {};
        action.sa_handler = cleanupAndDie;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &action, nullptr);
    }
}

}  // namespace host
