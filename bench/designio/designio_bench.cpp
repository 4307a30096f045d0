// A design of 100,000 entities of every kind: loading it (with the Say text
// evaluation of every record), as a text design too, and generating its code, as `velksd generate`
// does; and importing the code of a 100,000-entity design with long texts
// (about 50 MB), as `velksd import` does. Peak memory is reported as the
// counter max_rss_mb.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/batch_commands.h"
#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/designfile.h"
#include "designio/importer.h"
#include "pc/dos.h"
#include "platform/files.h"
#include "platform/replacing_file.h"
#include "platform/strings.h"

namespace {

constexpr int kEntities = 100000;

namespace fs = std::filesystem;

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
    case EntityKind::Say: return makeSay(y, x, "\"Item " + n + ":\" + Space(2) + Upper(\"ok\")", "", "N/W");
    case EntityKind::SayGet:
        return makeSayGet(y, x, "\"Field " + n + " :\"", "", "", platform::padr("cField" + n, 20), "C",
                          platform::padr("@!", 20), platform::padr("", 120),
                          platform::padr("!Empty(cField" + n + ")", 120), 20);
    case EntityKind::Read: return makeRead();
    default: return makeDefaultColor("W/N");
    }
}

struct Design {
    fs::path dir;
    Design() {
        dir = fs::temp_directory_path() / ("designio_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream out(dir / "BIG.PRF", std::ios::binary);
        for (int i = 0; i < kEntities; ++i) out << designio::encodeRecord(entityOf(i));
    }
    ~Design() { fs::remove_all(dir); }
};

const Design& design() {
    static const Design d;
    return d;
}

double maxRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ReadFile(benchmark::State& state) {
    pc::Dos dos(design().dir);
    platform::Files files(dos);
    designio::EntityQueue queue;
    for (auto _ : state) {
        queue = designio::readDesign(files, "BIG.PRF").value();
        benchmark::DoNotOptimize(queue.size());
    }
    state.counters["entities"] = double(queue.size());
    state.counters["max_rss_mb"] = maxRssMb();
}

// The same design as a text design: written (records to text, through the
// replacing writer) and read back into a queue.
void BM_TextDesign(benchmark::State& state) {
    pc::Dos dos(design().dir);
    platform::Files files(dos);
    designio::EntityQueue queue = designio::readDesign(files, "BIG.PRF").value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(designio::writeDesign(files, "BIG.VSD", queue).ok());
        queue = designio::readDesign(files, "BIG.VSD").value();
        benchmark::DoNotOptimize(queue.size());
    }
    state.counters["text_mb"] = double(fs::file_size(design().dir / "BIG.VSD")) / 1e6;
    state.counters["max_rss_mb"] = maxRssMb();
}

// What `velksd generate` does with a design: read it, check it, generate,
// write the code through the replacing writer. Compare with BM_CopyDesign in
// the same run: the generator should cost no more than a few copies of the
// file.
void BM_Generate(benchmark::State& state) {
    pc::Dos dos(design().dir);
    platform::Files files(dos);
    for (auto _ : state) {
        const designio::EntityQueue queue = designio::readDesign(files, "BIG.PRF").value();
        benchmark::DoNotOptimize(designio::errorCount(designio::checkDesign(queue)));
        const std::string code = designio::generateCode(queue, designio::codeSettings(std::nullopt, files));
        benchmark::DoNotOptimize(platform::replaceFile(files, "BIG.PRG", code).ok());
    }
    state.counters["output_mb"] = double(fs::file_size(design().dir / "BIG.PRG")) / 1e6;
    state.counters["max_rss_mb"] = maxRssMb();
}

// The yardstick: the design file copied, as cp copies it.
void BM_CopyDesign(benchmark::State& state) {
    for (auto _ : state)
        fs::copy_file(design().dir / "BIG.PRF", design().dir / "COPY.PRF", fs::copy_options::overwrite_existing);
    state.counters["input_mb"] = double(fs::file_size(design().dir / "BIG.PRF")) / 1e6;
}

// `velksd generate` of the 100,000-entity design against a copy of the
// design that is flushed to the disk (cp and sync), the yardstick of the
// goal "within 5 times": both timed in each iteration, the ratio reported.
void BM_GenerateAgainstCopyAndSync(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const fs::path dir = design().dir;
    double generate = 0, copy = 0;
    for (auto _ : state) {
        std::ostringstream messages;
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(app::generateCommand(dir, "BIG.PRF", "BIG.PRG", messages));
        const Clock::time_point generated = Clock::now();
        fs::copy_file(dir / "BIG.PRF", dir / "COPY.PRF", fs::copy_options::overwrite_existing);
        const int fd = ::open((dir / "COPY.PRF").c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        const Clock::time_point copied = Clock::now();
        generate += std::chrono::duration<double, std::milli>(generated - start).count();
        copy += std::chrono::duration<double, std::milli>(copied - generated).count();
    }
    const double n = double(state.iterations());
    state.counters["generate_ms"] = generate / n;
    state.counters["copy_sync_ms"] = copy / n;
    state.counters["ratio"] = copy > 0 ? generate / copy : 0;
}

// The same comparison as whole processes, as a user runs them: `velksd
// generate` against `cp` and `sync` of the design, each started by the shell.
void BM_GenerateProcessAgainstCpAndSync(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string dir = design().dir.string();
    const std::string generate = "cd '" + dir + "' && '" VELK_PROGRAM "' generate BIG.PRF -o BIG.PRG >/dev/null 2>&1";
    const std::string copy = "cd '" + dir + "' && cp BIG.PRF COPY.PRF && sync COPY.PRF";
    double generated = 0, copied = 0;
    bool ran = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ran = std::system(generate.c_str()) == 0 && ran;
        const Clock::time_point middle = Clock::now();
        ran = std::system(copy.c_str()) == 0 && ran;
        const Clock::time_point end = Clock::now();
        generated += std::chrono::duration<double, std::milli>(middle - start).count();
        copied += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    if (!ran) state.SkipWithError("velksd generate, cp or sync failed");
    const double n = double(state.iterations());
    state.counters["generate_ms"] = generated / n;
    state.counters["cp_sync_ms"] = copied / n;
    state.counters["ratio"] = copied > 0 ? generated / copied : 0;
}

void BM_GenerateInMemory(benchmark::State& state) {
    pc::Dos dos(design().dir);
    platform::Files files(dos);
    const designio::EntityQueue queue = designio::readDesign(files, "BIG.PRF").value();
    const designio::CodeSettings settings = designio::codeSettings(std::nullopt, files);
    for (auto _ : state) benchmark::DoNotOptimize(designio::generateCode(queue, settings).size());
}

// Entities with every text field full, three in four of them Say/Gets, so that
// the code is about 500 bytes an entity.
designio::Entity fullEntityOf(int i) {
    using namespace designio;
    const int y = i % 25, x = i % 70;
    const std::string n = std::to_string(i);
    const std::string colour = platform::padr("W+/B,N/W,,,GR+/B,", 64, 'W');
    const std::string text = "\"" + platform::padr("Item " + n + ":", 118, '.') + "\"";
    const std::string var = platform::padr("cField" + n + "_", 20, 'x');
    const std::string check = platform::padr("!Empty(" + var + ") .AND. Len(\"", 118, 'y') + "\")";
    switch (i % 32) {
    case 0: return makeRectangle(EntityKind::Scroll, y, x, 24, 79, colour);
    case 1: return makeRectangle(EntityKind::DoubleBox, y, x, 24, 79, colour);
    case 2: return makeRectangle(EntityKind::SingleBox, y, x, 24, 79, colour);
    case 3: return makeHorizontalLine(y, x, 79, colour);
    case 4: return makeVerticalLine(0, x, y, colour);
    case 5: return makeSay(y, x, text, "", colour);
    case 6: return makeRead();
    case 7: return makeDefaultColor(colour);
    default:
        return makeSayGet(y, x, text, "", colour, var, i % 2 ? "C" : "N", platform::padr("@K!XXXXXXXXXXXXXXXXX", 20),
                          check, check, 20);
    }
}

struct Source {
    fs::path dir;
    Source() {
        dir = fs::temp_directory_path() / ("designio_bench_source_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        {
            std::ofstream out(dir / "FULL.PRF", std::ios::binary);
            for (int i = 0; i < kEntities; ++i) out << designio::encodeRecord(fullEntityOf(i));
        }
        std::ostringstream messages;
        app::generateCommand(dir, "FULL.PRF", "FULL.PRG", messages);
    }
    ~Source() { fs::remove_all(dir); }
};

const Source& source() {
    static const Source s;
    return s;
}

// The importer alone, on the source in memory.
void BM_ImportSource(benchmark::State& state) {
    std::ifstream in(source().dir / "FULL.PRG", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t entities = 0;
    for (auto _ : state) {
        const platform::Result<designio::ImportResult> result = designio::importSource(text, "FULL");
        entities = result->aQueue.size();
        benchmark::DoNotOptimize(entities);
    }
    state.counters["entities"] = double(entities);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ImportCommand(benchmark::State& state) {
    std::ostringstream messages;
    for (auto _ : state) {
        messages.str("");
        benchmark::DoNotOptimize(
            app::importCommand(source().dir, "FULL.PRG", "BACK.PRF", std::nullopt, true, messages));
    }
    state.counters["source_mb"] = double(fs::file_size(source().dir / "FULL.PRG")) / 1e6;
    state.counters["entities"] = double(fs::file_size(source().dir / "BACK.PRF")) / double(designio::kRecordSize);
    state.counters["max_rss_mb"] = maxRssMb();
}

}  // namespace

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAgainstCopyAndSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GenerateProcessAgainstCpAndSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond);
