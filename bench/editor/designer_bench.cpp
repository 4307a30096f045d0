// The designer's core: DRAWENTITY of a 1,000-entity design on the planar
// back-end; start-up up to the first presented frame (the welcome box on
// screen, its wait aside); and the processor time the editor takes while it
// waits for a key in the SDL window.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/installed_fonts.h"
#include "designio/entity.h"
#include "editor/editor.h"
#include "editor/system.h"
#include "host/host.h"
#include "host/sdl_host.h"
#include "library/library.h"
#include "pc/machine.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"
#include "tests/support/null_host.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Entities of every kind spread over the design area, of ordinary sizes.
designio::Entity entityOf(int i) {
    using namespace designio;
    const int y = i % 25, x = (i * 7) % 70;
    const std::string n = std::to_string(i);
    switch (designio::EntityKind(i % 9 + 1)) {
    case EntityKind::Scroll: return makeRectangle(EntityKind::Scroll, y, x, std::min(y + 2, 24), x + 8, "");
    case EntityKind::DoubleBox: return makeRectangle(EntityKind::DoubleBox, y, x, std::min(y + 3, 24), x + 9, "W+/B");
    case EntityKind::SingleBox: return makeRectangle(EntityKind::SingleBox, y, x, std::min(y + 3, 24), x + 9, "GR+/B");
    case EntityKind::HorizontalLine: return makeHorizontalLine(y, x, x + 9, "W/B");
    case EntityKind::VerticalLine: return makeVerticalLine(y, x, std::min(y + 4, 24), "");
    case EntityKind::Say: return makeSay(y, x, "\"Item " + n + ":\"", "Item " + n + ":", "N/W");
    case EntityKind::SayGet: return makeSayGet(y, x, "\"F" + n + "\"", "F" + n, "", "cF" + n, "C", "", "", "", 8);
    case EntityKind::Read: return makeRead();
    default: return makeDefaultColor(i % 2 ? "W/N" : "");
    }
}

// A run of the designer over `host`, with the DOS files in a scratch directory.
struct ScratchDirectory {
    fs::path dir = fs::temp_directory_path() / ("velk-bench-" + std::to_string(::getpid()));
    ScratchDirectory() { fs::create_directories(dir); }
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
struct System : ScratchDirectory, editor::System {
    explicit System(host::Host& host)
        : editor::System(host, editor::SystemOptions{pc::MachineOptions{true, true, dir}, app::fontDirectory()}) {}
};

void BM_DrawEntity1000(benchmark::State& state) {
    test_support::NullHost host;
    System s(host);
    s.rt.run([&] {
        s.lib.startUp();
        s.ed.startTerminal();
        s.ed.loadConfiguration();
        s.ed.paintScreen();
        s.ed.PUSHMSG(editor::kReadyMessage);
        for (int i = 0; i < 1000; ++i) s.ed.state.aQueue.append(entityOf(i));
        const auto start = Clock::now();
        for (auto _ : state) s.ed.DRAWENTITY();
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
        state.counters["ms_per_redraw"] = ms;
        state.counters["ratio_to_goal_1ms"] = ms / 1.0;
    });
    state.counters["entities"] = 1000;
}
BENCHMARK(BM_DrawEntity1000)->Unit(benchmark::kMillisecond);

// A host whose first empty keyboard poll is the first wait for the user:
// the frame is rendered, as a window presents it before a long wait, and
// the run stops.
class FirstFrameHost final : public host::Host {
public:
    void attach(const host::FrameSource* display, host::InputSink*) override { display_ = display; }
    void pump(host::Poll why) override {
        now_ += 50;
        if (why == host::Poll::KeyboardEmpty) {
            present();
            throw host::StopRun{0};
        }
    }
    uint64_t microsSinceMidnight() override { return now_; }
    void present() override {
        if (display_) display_->renderFrame(frame_);
    }
    void speaker(unsigned) override {}

private:
    const host::FrameSource* display_ = nullptr;
    host::Frame frame_;
    uint64_t now_ = 10ull * 3600 * 1'000'000;
};

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        FirstFrameHost host;
        System s(host);
        try {
            s.rt.run([&] {
                s.lib.startUp();
                s.ed.MAIN();
            });
        } catch (const host::StopRun&) {
        }
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The SDL window host, ending the run after a given time of waiting.
class TimedWindow final : public host::Host {
public:
    TimedWindow(std::unique_ptr<host::SdlHost> window, double seconds)
        : window_(std::move(window)), seconds_(seconds) {}
    void attach(const host::FrameSource* display, host::InputSink* input) override { window_->attach(display, input); }
    void pump(host::Poll why) override {
        window_->pump(why);
        stopWhenDone();
    }
    void wait(uint64_t micros) override {
        window_->wait(micros);
        stopWhenDone();
    }
    uint64_t microsSinceMidnight() override { return window_->microsSinceMidnight(); }
    void present() override { window_->present(); }
    void speaker(unsigned hz) override { window_->speaker(hz); }

    void stopWhenDone() {
        if (started_ && std::chrono::duration<double>(Clock::now() - start_).count() > seconds_) throw host::StopRun{0};
    }
    // Starts the clock: from now on the run ends after the time.
    void start() {
        started_ = true;
        start_ = Clock::now();
    }

private:
    std::unique_ptr<host::SdlHost> window_;
    double seconds_;
    bool started_ = false;
    Clock::time_point start_;
};

// The same in the SDL window: from opening the window to the welcome box
// presented in it.
class FirstWindowFrame final : public host::Host {
public:
    explicit FirstWindowFrame(std::unique_ptr<host::SdlHost> window) : window_(std::move(window)) {}
    void attach(const host::FrameSource* display, host::InputSink* input) override { window_->attach(display, input); }
    void pump(host::Poll why) override {
        if (why == host::Poll::KeyboardEmpty) {
            window_->present();
            throw host::StopRun{0};
        }
        window_->pump(why);
    }
    uint64_t microsSinceMidnight() override { return window_->microsSinceMidnight(); }
    void present() override { window_->present(); }
    void speaker(unsigned hz) override { window_->speaker(hz); }

private:
    std::unique_ptr<host::SdlHost> window_;
};

void BM_StartUpToFirstFrameInWindow(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        std::unique_ptr<host::SdlHost> window = host::SdlHost::open(error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        FirstWindowFrame host(std::move(window));
        System s(host);
        try {
            s.rt.run([&] {
                s.lib.startUp();
                s.ed.MAIN();
            });
        } catch (const host::StopRun&) {
        }
    }
}
BENCHMARK(BM_StartUpToFirstFrameInWindow)->Iterations(5)->Unit(benchmark::kMillisecond);

// For comparison: opening and closing the SDL window alone.
void BM_OpenWindowOnly(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        std::unique_ptr<host::SdlHost> window = host::SdlHost::open(error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
    }
}
BENCHMARK(BM_OpenWindowOnly)->Iterations(5)->Unit(benchmark::kMillisecond);

// The editor in its key wait for 3 seconds, the welcome box gone. The figure
// is the processor time over the wall time, in percent of one core. Needs a
// display (or SDL_VIDEODRIVER=dummy).
void BM_IdleKeyWaitInWindow(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        std::unique_ptr<host::SdlHost> window = host::SdlHost::open(error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        TimedWindow host(std::move(window), 3.0);
        System s(host);
        double cpu = 0, wall = 0;
        try {
            s.rt.run([&] {
                s.lib.startUp();
                s.ed.startTerminal();
                s.ed.loadConfiguration();
                s.ed.paintScreen();
                s.ed.DRAWENTITY();
                s.ed.PUSHMSG(editor::kReadyMessage);
                editor::Pencil pencil;
                const double cpu0 = cpuSeconds();
                const auto wall0 = Clock::now();
                host.start();
                try {
                    s.ed.loopStep(pencil);
                } catch (const host::StopRun&) {
                    cpu = cpuSeconds() - cpu0;
                    wall = std::chrono::duration<double>(Clock::now() - wall0).count();
                    throw;
                }
            });
        } catch (const host::StopRun&) {
        }
        state.counters["cpu_percent"] = wall > 0 ? 100 * cpu / wall : 0;
        state.counters["ratio_to_goal_1pct"] = wall > 0 ? 100 * cpu / wall / 1.0 : 0;
    }
}
BENCHMARK(BM_IdleKeyWaitInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
