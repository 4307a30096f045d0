// The designer's screens over a design of 10,000 entities of every kind:
// the queue browser opening and moving, "PseudoGenerate" up to its code
// window, and loading the design through the File menu with the redraw;
// and over its first 1,000: one step of a drag, and the undo of a block move;
// the undo history's memory after 1,000 block moves on 100,000 entities.
// Each figure is the time of the screen's own call, with the keys a script
// types; the run time, terminal and host are set up outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "designio/designfile.h"
#include "designio/entity.h"
#include "editor/file_menu.h"
#include "editor/move.h"
#include "editor/queue_browser.h"
#include "platform/strings.h"
#include "tests/editor/editor_rig.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntities = 10000;

designio::Entity entityOf(int i) {
    using namespace designio;
    const int y = i % 25, x = i % 70;
    const std::string n = std::to_string(i);
    switch (designio::EntityKind(i % 9 + 1)) {
    case EntityKind::Scroll: return makeRectangle(EntityKind::Scroll, y, x, 24, 79, "");
    case EntityKind::DoubleBox: return makeRectangle(EntityKind::DoubleBox, y, x, 24, 79, "W+/B");
    case EntityKind::SingleBox: return makeRectangle(EntityKind::SingleBox, y, x, 24, 79, "GR+/B");
    case EntityKind::HorizontalLine: return makeHorizontalLine(y, x, 79, "W/B");
    case EntityKind::VerticalLine: return makeVerticalLine(0, x, y, "");
    case EntityKind::Say: return makeSay(y, x, "\"Item " + n + ":\"", "Item " + n + ":", "N/W");
    case EntityKind::SayGet:
        return makeSayGet(y, x, "\"Field " + n + " :\"", "Field " + n + " :", "", platform::padr("cField" + n, 20), "C",
                          platform::padr("@!", 20), platform::padr("", 120),
                          platform::padr("!Empty(cField" + n + ")", 120), 20);
    case EntityKind::Read: return makeRead();
    default: return makeDefaultColor("W/N");
    }
}

// A scratch directory holding the design as BIG.PRF.
struct Design {
    fs::path dir;
    designio::EntityQueue queue;
    Design() {
        dir = fs::temp_directory_path() / ("editor_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream out(dir / "BIG.PRF", std::ios::binary);
        for (int i = 0; i < kEntities; ++i) {
            queue.append(entityOf(i));
            out << designio::encodeRecord(queue.at(queue.size()));
        }
    }
    ~Design() { fs::remove_all(dir); }
};

const Design& design() {
    static const Design d;
    return d;
}

// Seconds that `screen` takes in a started editor holding the design
// (loaded into the queue when `withQueue`), driven by `script`.
double timeScreen(const std::string& script, bool withQueue, const std::function<void(editor::Editor&)>& screen) {
    editor::testing::Rig rig(design().dir, script);
    double seconds = 0;
    rig.run([&] {
        rig.start();
        if (withQueue) rig.ed.state.aQueue = design().queue;
        const auto start = Clock::now();
        screen(rig.ed);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    return seconds;
}

// The browser opened (lines built, first page drawn) and closed with Esc.
void BM_BrowserOpen(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(timeScreen("key Esc\n", true, editor::QUEUE));
}
BENCHMARK(BM_BrowserOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// Cursor keys in the open browser: 300 keys (Down, PgDn, Up) less the
// opening; the counter per_key_ms is the time of one key.
void BM_BrowserCursorKeys(benchmark::State& state) {
    constexpr int kKeys = 300;
    const std::string keys = "key Down 150\nkey PgDn 100\nkey Up 50\nkey Esc\n";
    double total = 0;
    for (auto _ : state) {
        const double open = timeScreen("key Esc\n", true, editor::QUEUE);
        const double moved = std::max(timeScreen(keys, true, editor::QUEUE) - open, 0.0);
        state.SetIterationTime(moved);
        total += moved;
    }
    state.counters["per_key_ms"] = total * 1000 / kKeys / double(state.iterations());
}
BENCHMARK(BM_BrowserCursorKeys)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// "PseudoGenerate" chosen: the code built, its message box answered, the
// first page of the code window drawn, and the window closed.
void BM_PseudoGenerateFirstPage(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(timeScreen("key Down 3\nkey Enter\nkey Enter\nkey Esc\n", true,
                                          [](editor::Editor& ed) { editor::FILEOPT(ed, 0); }));
}
BENCHMARK(BM_PseudoGenerateFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// "File Load" of BIG.PRF through the File menu, its message box answered,
// and the design redrawn.
void BM_FileLoadAndRedraw(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(timeScreen("wait 0.01\nkey Enter\nkey Enter\n", false, [](editor::Editor& ed) {
            editor::FILEOPT(ed, 2, "BIG.PRF");
            ed.DRAWENTITY();
        }));
}
BENCHMARK(BM_FileLoadAndRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same load without the redraw, to tell the two apart.
void BM_FileLoad(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(timeScreen("wait 0.01\nkey Enter\nkey Enter\n", false,
                                          [](editor::Editor& ed) { editor::FILEOPT(ed, 2, "BIG.PRF"); }));
}
BENCHMARK(BM_FileLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// A design of the first 1,000 entities, in a started editor, for `body`.
void withThousand(const std::function<void(editor::Editor&)>& body) {
    editor::testing::Rig rig(design().dir, "");
    rig.run([&] {
        rig.start();
        for (int i = 0; i < 1000; ++i) rig.ed.state.aQueue.append(design().queue.at(size_t(i) + 1));
        body(rig.ed);
    });
}

// One step of a drag on a 1,000-entity design: the Say under the mouse
// moved one cell and the design redrawn with it highlighted.
void BM_DragStep(benchmark::State& state) {
    withThousand([&](editor::Editor& ed) {
        editor::Grab grab(ed, {6});  // entity 6 is a Say
        int step = 0;
        for (auto _ : state) {
            ++step;
            grab.moveTo({step % 2, step % 3});
            grab.show();
        }
    });
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// Undo of a block move of 500 entities (every other one of 1,000), then
// the redraw; the redo between two undos is not timed.
void BM_UndoBlockMove500(benchmark::State& state) {
    withThousand([&](editor::Editor& ed) {
        std::vector<size_t> block;
        for (size_t pos = 1; pos <= 1000; pos += 2) block.push_back(pos);
        editor::Grab grab(ed, block);
        grab.moveTo({1, 1});
        grab.drop("block move");
        for (auto _ : state) {
            ed.history().undo(ed.state.aQueue);
            ed.DRAWENTITY();
            state.PauseTiming();
            ed.history().redo(ed.state.aQueue);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_UndoBlockMove500)->Unit(benchmark::kMillisecond);

// The undo history's memory after 1,000 block moves on a 100,000-entity
// design: the block of the design's upper half (about a fifth of the
// entities, scattered through the queue) taken, moved a row and dropped,
// down and up in turn. The counters: the history's bytes in all, per move,
// and the entities each move took.
void BM_UndoMemory1000BlockMoves100k(benchmark::State& state) {
    constexpr int kMoves = 1000;
    editor::testing::Rig rig(design().dir, "");
    rig.run([&] {
        rig.start();
        designio::EntityQueue& queue = rig.ed.state.aQueue;
        queue.reserve(100000);
        for (int i = 0; i < 100000; ++i) queue.append(entityOf(i));
        const std::vector<size_t> block = editor::entitiesInside(queue, {0, 0, 11, 79});
        for (auto _ : state) {
            rig.ed.history().clear();
            for (int move = 0; move < kMoves; ++move) {
                editor::Grab grab(rig.ed, block);
                grab.moveTo({move % 2 ? -1 : 1, 0});
                grab.drop("block move");
            }
        }
        const double bytes = double(rig.ed.history().memory());
        state.counters["history_MB"] = bytes / (1 << 20);
        state.counters["per_move_KB"] = bytes / kMoves / 1024;
        state.counters["moved_entities"] = double(block.size());
        state.counters["steps_kept"] = double(rig.ed.history().size());
    });
}
BENCHMARK(BM_UndoMemory1000BlockMoves100k)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
