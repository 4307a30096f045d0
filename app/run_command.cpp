// velksd run DESIGN: the design's generated function run as a compiled
// text-mode program runs it, then the variables printed as Clipper literals.
#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "designio/design_run.h"
#include "app/batch_commands.h"
#include "app/table_files.h"
#include "designio/designfile.h"
#include "designio/program.h"
#include "host/cp437.h"
#include "host/headless_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "terminal/text_terminal.h"

namespace app {

namespace {

// As a compiled program starts: typing past a field's end moves on, the
// score board on row 0, no bell.
void compiledSettings(platform::Runtime& rt) {
    rt.settings().confirm(false);
    rt.settings().scoreboard(true);
    rt.settings().bell(false);
}

}  // namespace

bool paintedScreen(const designio::EntityQueue& queue, host::ScreenText& screen, std::string& error) {
    const designio::Program program = designio::buildProgram(queue);
    host::HeadlessHost host{host::KeyScript{}};
    pc::Machine machine(host, pc::MachineOptions{});
    platform::Runtime rt(machine);
    terminal::TextTerminal text(machine, rt, [&rt](platform::Terminal* t) {
        if (t)
            rt.screen().install(*t);
        else
            rt.screen().uninstall();
    });
    designio::DesignRun run(rt, program);
    try {
        // The first wait for a key (the READ, or the end) stops the run there.
        const int status = rt.run([&] {
            text.open();
            compiledSettings(rt);
            run.run();
        });
        if (status != 0) {
            error = "the run ended with status " + std::to_string(status);
            return false;
        }
    } catch (const designio::RunError& e) {
        error = e.what();
        return false;
    } catch (const host::StopRun&) {
    }
    screen.columns = 80;
    screen.rows = 25;
    screen.cells.assign(80 * 25, host::Cell{});
    for (size_t i = 0; i < screen.cells.size(); ++i) {
        const uint8_t attribute = machine.read8(uint32_t(terminal::TextTerminal::kTextBuffer + 2 * i + 1));
        screen.cells[i] = host::Cell{machine.read8(uint32_t(terminal::TextTerminal::kTextBuffer + 2 * i)),
                                     uint8_t(attribute & 0x0F), uint8_t((attribute >> 4) & 0x07), true};
    }
    return true;
}

int runDesign(const Options& options) {
    if (options.args.size() != 1) {
        std::cerr << "usage: velksd run DESIGN [--headless --script FILE]\n";
        return kExitUsage;
    }
    const std::string& design = options.args[0];
    pc::Dos dos(std::filesystem::current_path());
    platform::Files files(dos);
    const platform::Result<designio::EntityQueue> loaded = designio::readDesign(files, design);
    if (!loaded) {
        std::cerr << loadFailureText(design, loaded.failure()) << '\n';
        return kExitFileError;
    }
    const designio::EntityQueue& queue = *loaded;
    platform::TableStructure table;
    if (options.table && !loadTable(files, *options.table, table, std::cerr)) return kExitFileError;
    const designio::Program program = designio::buildProgram(queue);

    std::unique_ptr<host::Host> host = makeHost(options);
    if (!host) return kExitFileError;
    pc::MachineOptions machineOptions;
    machineOptions.vesa = !options.noVesa;
    pc::Machine machine(*host, machineOptions);
    platform::Runtime rt(machine);
    terminal::TextTerminal text(machine, rt, [&rt](platform::Terminal* t) {
        if (t)
            rt.screen().install(*t);
        else
            rt.screen().uninstall();
    });
    designio::DesignRun run(rt, program);
    // The table is only read: the run never writes it.
    if (options.table &&
        !startBoundFields(files, design, *options.table, table, options.record, program, run, std::cerr))
        return kExitFileError;
    int lastKey = 0;
    int status = 0;
    try {
        status = rt.run([&] {
            text.open();
            compiledSettings(rt);
            run.run();
            lastKey = rt.keyboard().lastkey();
            // The function has returned: the last screen stays until a key.
            // A key script that ends here ends the wait.
            rt.screen().setcursor(0);
            text.syncCursor();
            machine.host().present();
            try {
                rt.keyboard().inkey(0);
            } catch (const host::StopRun& stop) {
                if (stop.status != 0) throw;
            }
        });
    } catch (const designio::RunError& e) {
        std::cerr << "velksd: " << visible(design) << ": " << visible(e.what()) << '\n';
        return kExitFileError;
    }
    if (status != 0) return status;
    std::cout << host::cp437ToUtf8(run.report(), host::Controls::LineFeedsKept) << "LASTKEY = " << lastKey << '\n'
              << std::flush;
    if (!std::cout) {
        std::cerr << "velksd: standard output: write error\n";
        return kExitFileError;
    }
    return kExitDone;
}

}  // namespace app
