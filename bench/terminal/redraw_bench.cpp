// A designer-style redraw on the planar back-end through the run time's
// screen layer: rows 4-28 cleared with SCROLL, then N entities drawn with
// DISPBOX, DEVPOS/DEVOUT and SAY, as the design view repaints after a change.
#include <benchmark/benchmark.h>

#include <string>

#include "host/host.h"
#include "pc/machine.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "terminal/graphics_terminal.h"
#include "tests/support/null_host.h"

namespace {

struct Design {
    Design() : rt(machine), gt(machine, rt, terminal::installInto(rt.screen())) {
        gt.GTINIT(terminal::kPlanarInitMode);
    }
    test_support::NullHost host;
    pc::Machine machine{host};
    platform::Runtime rt;
    terminal::GraphicsTerminal gt;
};

// Kinds by i % 9: blank-framed box, double box, single box, horizontal line,
// vertical line, a label, a field; 7 and 8 are boxes again.
void drawEntity(platform::Screen& s, int i) {
    static const std::string blanks(9, ' ');
    static const std::string hline(10, '\xC4');
    const int y = 4 + i % 25, x = (i * 7) % 70;
    switch (i % 9) {
    case 0: s.dispbox(y, x, y + 2, x + 8, blanks); break;
    case 1:
    case 7: s.dispbox(y, x, y + 3, x + 9, platform::kDoubleFrame, "W+/B"); break;
    case 2:
    case 8: s.dispbox(y, x, y + 3, x + 9, platform::kSingleFrame, "GR+/B"); break;
    case 3:
        s.devpos(y, x);
        s.devout(hline, "W/B");
        break;
    case 4:
        for (int r = 0; r < 5; ++r) {
            s.devpos(y + r, x);
            s.devout("\xB3");
        }
        break;
    case 5: s.say(y, x, "Item " + std::to_string(i) + ":", "N/W"); break;
    default:
        s.devpos(y, x);
        s.devout("FNCCCCCCCC");
        break;
    }
}

void redraw(platform::Screen& s, int entities) {
    s.setcolor("W/N");
    s.scroll(4, 0, 28, 79);
    for (int i = 0; i < entities; ++i) drawEntity(s, i);
}

void BM_RedrawDesign(benchmark::State& state) {
    Design d;
    const int entities = int(state.range(0));
    for (auto _ : state) redraw(d.rt.screen(), entities);
    state.counters["entities"] = entities;
}
BENCHMARK(BM_RedrawDesign)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
