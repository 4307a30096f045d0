// What every fuzz target shares: a property check that stops the run with a
// message, a guard that lets no exception escape, a scratch directory in RAM
// and a reader that takes an input apart.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Stops the run (libFuzzer then saves the input) when a property fails.
#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

// The language's longest string.
inline constexpr size_t kMaxString = 65535;

// Runs `body`; an exception that escapes it is a finding.
template <class Body>
void guard(Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception escaped: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "exception escaped\n");
        std::abort();
    }
}

// A directory of the process's own, in /dev/shm when there is one, so
// targets that touch files run at memory speed. Removed at the end.
class RamDir {
public:
    explicit RamDir(std::string_view name) {
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base)) base = std::filesystem::temp_directory_path();
        path_ = base / ("velk-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~RamDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    RamDir(const RamDir&) = delete;
    RamDir& operator=(const RamDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void put(const std::string& name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

// Takes an input apart: single bytes, and pieces ended by a NUL byte.
class Input {
public:
    Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return rest_.empty(); }
    uint8_t byte() {
        if (rest_.empty()) return 0;
        uint8_t b = uint8_t(rest_[0]);
        rest_.remove_prefix(1);
        return b;
    }
    // Up to the next NUL (dropped), or the rest.
    std::string_view piece() {
        size_t end = rest_.find('\0');
        std::string_view p = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return p;
    }
    std::string_view rest() {
        std::string_view r = rest_;
        rest_ = {};
        return r;
    }

private:
    std::string_view rest_;
};

}  // namespace fuzz
