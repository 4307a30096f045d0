// A full-screen window and one step of the screen saver's marquee on the
// planar back-end (640 x 480, 80 x 30 cells).
#include <benchmark/benchmark.h>

#include <string>

#include "host/host.h"
#include "library/library.h"
#include "library/messages.h"
#include "library/screensaver.h"
#include "library/widgets.h"
#include "pc/machine.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"
#include "tests/support/null_host.h"

namespace {

struct System {
    System() : machine(host), rt(machine), gt(machine, rt, terminal::installInto(rt.screen())), lib(rt, gt) {
        gt.GTINIT(terminal::kPlanarInitMode);
    }
    test_support::NullHost host;
    pc::Machine machine;
    platform::Runtime rt;
    terminal::GraphicsTerminal gt;
    library::Library lib;
};

void BM_GtWinBoxFullScreen(benchmark::State& state) {
    System s;
    for (auto _ : state) library::GTWINBOX(s.lib, 0, 0, 29, 79, "N/BG", "New Entity");
}
BENCHMARK(BM_GtWinBoxFullScreen)->Unit(benchmark::kMillisecond);

// What the saver does between two 0.1 s waits: the next field, then the row
// cleared and the field written.
void BM_MarqueeStep(benchmark::State& state) {
    System s;
    platform::Screen& screen = s.rt.screen();
    const std::string colour(library::kSaverColour);
    const std::string blanks(80, ' ');
    library::Marquee marquee(80, std::string(library::kBannerText));
    for (int i = 0; i < 100; ++i) marquee.step();  // into the scrolling phase
    for (auto _ : state) {
        marquee.step();
        screen.say(12, 0, blanks, colour);
        screen.say(12, 0, marquee.field(), colour);
    }
}
BENCHMARK(BM_MarqueeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
