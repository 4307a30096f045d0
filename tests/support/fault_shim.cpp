// A library preloaded into the program under test (LD_PRELOAD) that fails
// one chosen system call on one chosen file, as a full disk, a bad sector or
// a signal would.
//
//   VELK_FAULT="CALL N ERROR"  fails the Nth CALL (open, read, write, fsync,
//                              close, rename) with ERROR (EIO, ENOSPC, EINTR,
//                              EACCES, EDQUOT), once;
//   VELK_FAULT_MATCH=TEXT      counts only calls on a file whose path holds
//                              TEXT (for rename, the new name or the old).
//
// Only the plain build makes it: a sanitizer runtime must be the first
// library of a process, which a preloaded library would not let it be.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Fault {
    char call[16] = {};
    long nth = 0;
    int error = 0;
    const char* match = nullptr;
    long seen = 0;
};

int errorNamed(const char* name) {
    static const struct {
        const char* name;
        int error;
    } kErrors[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EINTR", EINTR}, {"EACCES", EACCES}, {"EDQUOT", EDQUOT}};
    for (const auto& e : kErrors)
        if (std::strcmp(e.name, name) == 0) return e.error;
    return EIO;
}

Fault& fault() {
    static Fault f = [] {
        Fault made;
        const char* asked = std::getenv("VELK_FAULT");
        char error[16] = {};
        if (asked && std::sscanf(asked, "%15s %ld %15s", made.call, &made.nth, error) == 3)
            made.error = errorNamed(error);
        made.match = std::getenv("VELK_FAULT_MATCH");
        return made;
    }();
    return f;
}

bool matches(const char* path) {
    const Fault& f = fault();
    return path && (!f.match || std::strstr(path, f.match) != nullptr);
}

bool matchesFd(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n < 0) return false;
    path[n] = '\0';
    return matches(path);
}

// True when this call is the one to fail; errno is set then.
bool failNow(const char* call, bool onFile) {
    Fault& f = fault();
    if (f.error == 0 || !onFile || std::strcmp(f.call, call) != 0) return false;
    if (++f.seen != f.nth) return false;
    errno = f.error;
    return true;
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int openWith(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    if (failNow("open", matches(path))) return -1;
    if (std::strncmp(name, "openat", 6) == 0)
        return next<int (*)(int, const char*, int, ...)>(name)(dirfd, path, flags, mode);
    return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWith("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWith("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWith("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWith("openat64", dirfd, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t bytes) {
    if (failNow("read", matchesFd(fd))) return -1;
    return next<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, bytes);
}

ssize_t write(int fd, const void* buffer, size_t bytes) {
    if (failNow("write", matchesFd(fd))) return -1;
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, bytes);
}

int fsync(int fd) {
    if (failNow("fsync", matchesFd(fd))) return -1;
    return next<int (*)(int)>("fsync")(fd);
}

int close(int fd) {
    // A failing close has released the descriptor all the same.
    const bool fail = failNow("close", matchesFd(fd));
    const int result = next<int (*)(int)>("close")(fd);
    if (!fail) return result;
    errno = fault().error;
    return -1;
}

int rename(const char* from, const char* to) {
    if (failNow("rename", matches(from) || matches(to))) return -1;
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

}  // extern "C"
