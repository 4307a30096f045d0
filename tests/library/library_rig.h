// A library over a fresh modelled PC: the run time, the graphics terminal
// (put on the screen by GTINIT, or left off so the run time's character
// grid takes the output) and a host whose virtual clock moves on every pump
// and which presses keys at given times.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "library/library.h"
#include "pc/machine.h"
#include "platform/char_terminal.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace library::testing {

// Virtual time that moves 100 us a pump; keystrokes delivered once their time has come.
class TimedKeyHost final : public host::Host {
public:
    void attach(const host::FrameSource*, host::InputSink* input) override { input_ = input; }
    void pump(host::Poll) override {
        now_ = (now_ + kStep) % kDay;
        elapsed_ += kStep;
        while (!keys_.empty() && keys_.begin()->first <= elapsed_) {
            input_->keystroke(keys_.begin()->second);
            keys_.erase(keys_.begin());
        }
        if (watch && elapsed_ % kWatchEvery == 0) watch();
    }
    uint64_t microsSinceMidnight() override { return now_; }
    void present() override {}
    void speaker(unsigned hz) override { tones.push_back(hz); }

    // Presses the key with BIOS keystroke `word` `seconds` of virtual time from now.
    void pressAfter(double seconds, uint16_t word) { keys_.emplace(elapsed_ + uint64_t(seconds * 1e6), word); }
    void setTime(uint64_t micros) { now_ = micros % kDay; }
    double elapsedSeconds() const { return double(elapsed_) / 1e6; }

    std::vector<unsigned> tones;
    // Called every 0.1 s of virtual time, to look at the screen while the program works.
    std::function<void()> watch;

private:
    static constexpr uint64_t kStep = 100;
    static constexpr uint64_t kWatchEvery = 100'000;
    static constexpr uint64_t kDay = 86400ull * 1000000;
    host::InputSink* input_ = nullptr;
    uint64_t now_ = 12ull * 3600 * 1000000;
    uint64_t elapsed_ = 0;
    std::multimap<uint64_t, uint16_t> keys_;
};

inline constexpr uint16_t kKeyA = 0x1E61;  // 'a' as the keyboard gives it

// A directory of its own for the run's DOS files, removed afterwards.
class RigDir {
public:
    RigDir()
        : path_(std::filesystem::temp_directory_path() /
                ("velk-library-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)))) {
        std::filesystem::create_directories(path_);
    }
    ~RigDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RigOptions {
    bool graphics = true;  // GTINIT(mode); otherwise the character grid
    bool vesa = true;
    int mode = terminal::kPlanarInitMode;
};

struct Rig {
    explicit Rig(RigOptions o = {})
        : machine(host, pc::MachineOptions{o.vesa, true, dir.path()}),
          rt(machine),
          gt(machine, rt, terminal::installInto(rt.screen())),
          lib(rt, gt) {
        if (o.graphics) gt.GTINIT(o.mode);
    }

    // The character grid (when the graphics terminal is off).
    platform::CharTerminal& grid() { return dynamic_cast<platform::CharTerminal&>(rt.screen().terminal()); }

    std::vector<int> pixels() {
        std::vector<int> out;
        for (int y = 0; y < gt.display().screenHeight; ++y)
            for (int x = 0; x < gt.display().screenWidth; ++x) out.push_back(machine.pixel(y, x));
        return out;
    }
    // Files in the run's private region directory.
    size_t regionFiles() {
        const auto& d = machine.dos().privateDirectory();
        return size_t(std::distance(std::filesystem::directory_iterator(d), std::filesystem::directory_iterator()));
    }

    RigDir dir;
    TimedKeyHost host;
    pc::Machine machine;
    platform::Runtime rt;
    terminal::GraphicsTerminal gt;
    Library lib;
};

}  // namespace library::testing
