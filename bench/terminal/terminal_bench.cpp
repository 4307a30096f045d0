// Full-screen text and whole-screen region save and restore on both back-ends.
#include <benchmark/benchmark.h>

#include <string>

#include "host/host.h"
#include "pc/machine.h"
#include "platform/events.h"
#include "terminal/graphics_terminal.h"
#include "tests/support/null_host.h"

namespace {

class Context final : public platform::TerminalContext {
public:
    platform::CellColours standardColours() const override { return {14, 1}; }
    int cursorShape() const override { return 0; }
    int setCursorShape(int) override { return 0; }
    std::string setColour(std::optional<std::string>) override { return "W/N"; }
    void setBlink(bool) override {}
    platform::Events& events() override { return events_; }
    [[noreturn]] void quit(int status) override { std::exit(status); }

private:
    platform::Events events_;
};

struct Screen {
    explicit Screen(int mode) : machine(host), gt(machine, context) { gt.GTINIT(mode); }
    test_support::NullHost host;
    pc::Machine machine;
    Context context;
    terminal::GraphicsTerminal gt;
};

// GTINIT mode: 4 planar 640 x 480 (80 x 30), 3 banked 1024 x 768 (128 x 48).
void BM_FullScreenText(benchmark::State& state) {
    Screen s(int(state.range(0)));
    const int rows = s.gt.maxRow() + 1, cols = s.gt.maxCol() + 1;
    std::string line;
    for (int c = 0; c < cols; ++c) line.push_back(char(' ' + (c * 7) % 95));
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) s.gt.writeAt(r, 0, line);
    }
    state.counters["cells"] = rows * cols;
}
BENCHMARK(BM_FullScreenText)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_SaveRestoreWholeScreen(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (int r = 0; r <= s.gt.maxRow(); ++r) s.gt.writeAt(r, 0, std::string(size_t(s.gt.maxCol()) + 1, 'x'));
    for (auto _ : state) {
        std::string name = s.gt.SAVESCREEN();
        s.gt.RESTSCREEN(std::nullopt, std::nullopt, std::nullopt, std::nullopt, name);
    }
}
BENCHMARK(BM_SaveRestoreWholeScreen)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
