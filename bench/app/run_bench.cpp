// velksd run on a design of 1,000 entities: from the start (the design file
// read, the program built, the PC, run time and text terminal set up, every
// statement up to the READ executed) to the first frame rendered, and the
// same followed by keys typed into the READ.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "designio/design_run.h"
#include "designio/designfile.h"
#include "designio/program.h"
#include "host/host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/strings.h"
#include "terminal/text_terminal.h"

namespace {

using namespace designio;

// 1,000 entities: boxes, lines, SAYs and colours, and 200 Say/Gets of all
// types with pictures, WHEN and VALID, all read by one READ at the end.
std::string bigDesign() {
    std::string bytes;
    auto pad = [](std::string_view s, long n) { return platform::padr(s, n); };
    for (int i = 0; i < 999; ++i) {
        const int row = i % 24, col = (i * 7) % 60;
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0:
            bytes +=
                encodeRecord(makeRectangle(EntityKind(1 + i % 3), row, col, std::min(row + 3, 24), col + 15, "W+/B"));
            break;
        case 1: bytes += encodeRecord(makeSay(row, col, "\"Label " + n + "\"", "", "GR+/B")); break;
        case 2: {
            static constexpr const char* kTypes[] = {"C", "N", "D", "L"};
            const std::string type = kTypes[(i / 5) % 4];
            bytes += encodeRecord(makeSayGet(row, col, "\"F" + n + "\"", "", "", pad("v" + n, 20), type,
                                             pad(type == "C" ? "@!" : "", 20), pad("LastKey() != 27", 120),
                                             pad("!Empty(v" + n + ") .OR. .T.", 120), 8));
            break;
        }
        case 3:
            bytes += encodeRecord(i % 2 ? makeHorizontalLine(row, 0, 79, "") : makeVerticalLine(0, col, 24, "W/B"));
            break;
        default: bytes += encodeRecord(makeDefaultColor(i % 2 ? "W/N" : "BG+/N")); break;
        }
    }
    return bytes + encodeRecord(makeRead());
}

// Renders the first frame when the program first waits for a key, then
// types `keys` keystrokes (letters, and Enter every ninth) and stops.
class BenchHost final : public host::Host {
public:
    explicit BenchHost(int keys) : keys_(keys) {}
    void attach(const host::FrameSource* display, host::InputSink* input) override {
        display_ = display;
        input_ = input;
    }
    void pump(host::Poll why) override {
        now_ += 50;
        if (why != host::Poll::KeyboardEmpty) return;
        if (!framed_) {
            display_->renderFrame(frame_);
            benchmark::DoNotOptimize(frame_.pixels.data());
            framed_ = true;
        }
        if (typed_ >= keys_) throw host::StopRun{0};
        input_->keystroke(++typed_ % 9 == 0 ? 0x1C0D : 0x1E61);
    }
    uint64_t microsSinceMidnight() override { return now_; }
    void present() override {}
    void speaker(unsigned) override {}

private:
    const host::FrameSource* display_ = nullptr;
    host::InputSink* input_ = nullptr;
    host::Frame frame_;
    uint64_t now_ = 10ull * 3600 * 1'000'000;
    int keys_, typed_ = 0;
    bool framed_ = false;
};

void BM_RunDesign(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velk-run-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "BIG.PRF", std::ios::binary) << bigDesign();
    for (auto _ : state) {
        pc::Dos dos(dir);
        platform::Files files(dos);
        platform::Result<EntityQueue> read = readDesign(files, "BIG.PRF");
        if (!read) state.SkipWithError("cannot read the design");
        const EntityQueue queue = read ? std::move(*read) : EntityQueue();
        const Program program = buildProgram(queue);
        BenchHost host(int(state.range(0)));
        pc::Machine machine(host);
        platform::Runtime rt(machine);
        terminal::TextTerminal text(machine, rt, [&rt](platform::Terminal* t) {
            if (t)
                rt.screen().install(*t);
            else
                rt.screen().uninstall();
        });
        DesignRun run(rt, program);
        try {
            rt.run([&] {
                text.open();
                run.run();
            });
        } catch (const host::StopRun&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunDesign)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
