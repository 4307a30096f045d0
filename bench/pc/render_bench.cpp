// Turning what the display shows into RGB for the window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "host/host.h"
#include "pc/machine.h"
#include "tests/support/null_host.h"

namespace {

// Fills the 640 x 480 planar screen with noise through the four planes.
void fillPlanar(pc::Machine& m) {
    pc::Registers r;
    r.ax = 0x0012;
    m.interrupt(0x10, r);
    std::mt19937 random(1);
    for (int plane = 0; plane < 4; ++plane) {
        m.out16(0x3C4, uint16_t(((1 << plane) << 8) | 0x02));
        for (uint32_t offset = 0; offset < 80 * 480; ++offset) m.write8(0xA0000 + offset, uint8_t(random()));
    }
    m.out16(0x3C4, 0x0F02);
}

void BM_RenderPlanarFrame(benchmark::State& state) {
    test_support::NullHost host;
    pc::Machine m(host);
    fillPlanar(m);
    if (state.range(0)) {
        // Pel panning 3: the slower path through the line buffer.
        m.in8(0x3DA);
        m.out8(0x3C0, 0x13);
        m.out8(0x3C0, 0x03);
        m.out8(0x3C0, 0x20);
    }
    host::Frame frame;
    for (auto _ : state) {
        m.renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_RenderPlanarFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RenderVbe1024x768(benchmark::State& state) {
    test_support::NullHost host;
    pc::Machine m(host);
    pc::Registers r;
    r.ax = 0x4F02;
    r.bx = 0x105;
    m.interrupt(0x10, r);
    host::Frame frame;
    for (auto _ : state) {
        m.renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_RenderVbe1024x768)->Unit(benchmark::kMicrosecond);

void BM_RenderTextMode(benchmark::State& state) {
    test_support::NullHost host;
    pc::Machine m(host);
    for (uint32_t i = 0; i < 80 * 25; ++i) m.write16(0xB8000 + i * 2, uint16_t(0x1E00 | (i & 0xFF)));
    host::Frame frame;
    for (auto _ : state) {
        m.renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_RenderTextMode)->Unit(benchmark::kMicrosecond);

}  // namespace
