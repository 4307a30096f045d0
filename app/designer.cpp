// velksd [DESIGN] and velksd render DESIGN [-o FILE.png] [--dump FILE.txt]
// [--ansi FILE]: the designer on a modelled PC with the library started, in a
// window or headless, and the editor screen of a design written as a picture,
// as text, or its design area as ANSI colour text.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/commands.h"
#include "app/installed_fonts.h"
#include "app/batch_commands.h"
#include "designio/config.h"
#include "designio/designfile.h"
#include "editor/editor.h"
#include "editor/file_menu.h"
#include "editor/system.h"
#include "host/ansi_writer.h"
#include "host/headless_host.h"
#include "host/png_writer.h"
#include "host/replace_file.h"
#include "host/screen_reader.h"
#include "host/sdl_host.h"
#include "pc/dos.h"
#include "platform/strings.h"

namespace app {

namespace {

// One run of the designer as the options ask for it.
editor::SystemOptions systemOptions(const Options& options) {
    return editor::SystemOptions{pc::MachineOptions{!options.noVesa}, fontDirectory(), &std::cerr,
                                 !options.headless || options.recovery};
}

// Writes `text` to `path` through the replacing writer; false, with the
// reason on standard error (naming the file as `name`), when it could not.
bool writeText(const std::string& path, const std::string& name, const std::string& text) {
    std::string error;
    const bool written = host::replaceFile(
        path,
        [&](std::FILE* file, std::string& failure) {
            if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return true;
            failure = "write error";
            return false;
        },
        error);
    if (!written) std::cerr << "velksd: cannot write " << visible(name) << ": " << visible(error) << '\n';
    return written;
}

}  // namespace

int runDesigner(const Options& options) {
    std::unique_ptr<host::Host> host = makeHost(options);
    if (!host) return 1;
    editor::System system(*host, systemOptions(options));
    std::optional<std::string> design;
    if (!options.args.empty()) design = options.args[0];
    return system.rt.run([&] {
        system.lib.startUp();
        try {
            system.ed.MAIN(design);
        } catch (const host::StopSignal&) {
            // SIGINT, SIGTERM or SIGHUP: unsaved work goes to the recovery
            // file, then leave as after Esc, Y, remembering the design.
            system.ed.recovery().writeNow(system.ed);
            if (!system.ed.saveConfiguration()) system.rt.process().errorlevel(1);
        }
    });
}

int runRender(const Options& options) {
    const std::string& design = options.args.at(0);
    host::HeadlessHost host{host::KeyScript{}};
    editor::System system(host, systemOptions(options));
    editor::Editor& ed = system.ed;
    platform::FileResult loaded;
    host::Frame frame;
    const int status = system.rt.run([&] {
        system.lib.startUp();
        ed.startTerminal();
        ed.loadConfiguration();
        ed.paintScreen();
        system.rt.screen().setcursor(0);
        platform::Result<designio::EntityQueue> read = designio::readDesign(ed.files(), design);
        loaded = read.failure();
        if (!read) return;
        ed.state.aQueue = std::move(*read);
        ed.state.cFileName = editor::designName(platform::padr(design, 80));
        ed.showFileName();
        ed.DRAWENTITY();
        ed.PUSHMSG(editor::kReadyMessage);
        ed.showPosition(editor::Pencil{});
        system.machine.renderFrame(frame);
    });
    if (status != 0) return status;
    if (!ed.state.configRead) {
        std::cerr << "velksd: " << designio::kIniFile
                  << ": An error ocurred loading the file: " << visible(ed.state.configRead.reason()) << '\n';
        return kExitFileError;
    }
    if (!loaded) {
        std::cerr << loadFailureText(design, loaded) << '\n';
        return kExitFileError;
    }
    // No picture may replace the design it shows, velksd.ini or the header
    // file; a drive name names the current directory, as everywhere.
    pc::Dos& dos = ed.files().dos();
    std::vector<std::string> inputs = settingsFiles(ed.state.hIni);
    inputs.insert(inputs.begin(), design);
    for (const std::optional<std::string>& out : {options.output, options.dump, options.ansi})
        if (out && writesOverInput(dos, inputs, *out, std::cerr)) return kExitFileError;
    const auto hostName = [&dos](const std::string& name) { return dos.hostPath(name).string(); };

    if (options.output) {
        std::string error;
        if (!host::writePng(hostName(*options.output), frame, error)) {
            std::cerr << "velksd: cannot write " << visible(*options.output) << ": " << visible(error) << '\n';
            return kExitFileError;
        }
    }
    if (options.dump) {
        const host::ScreenText screen = host.reader().read(frame, host::paletteOf(system.machine));
        if (!writeText(hostName(*options.dump), *options.dump, host::dumpText(screen))) return kExitFileError;
    }
    if (options.ansi) {
        // The screen the generated code paints, its fields showing their
        // empty values as the first READ starts.
        host::ScreenText painted;
        std::string error;
        if (!paintedScreen(ed.state.aQueue, painted, error)) {
            std::cerr << "velksd: " << visible(design) << ": " << visible(error) << '\n';
            return kExitFileError;
        }
        if (!writeText(hostName(*options.ansi), *options.ansi, host::ansiText(painted, 0, painted.rows)))
            return kExitFileError;
    }
    return kExitDone;
}

}  // namespace app
