// Font and icon files. The input's first bytes choose the back-end and the
// icon's position; the rest is the file, loaded as a font, shown as a FIC
// icon and as a Windows icon.
//
// Properties: a font loads exactly when the file holds 4096 bytes or more;
// no file, however its header lies about its size, reads or draws outside
// the program's memory (the sanitizers watch), and the bank selected before
// an icon is selected after it.
#include <sstream>
#include <utility>

#include "fuzz/support.h"
#include "host/host.h"
#include "pc/machine.h"
#include "platform/events.h"
#include "platform/terminal.h"
#include "terminal/graphics_terminal.h"
#include "tests/support/null_host.h"

namespace {

class Context final : public platform::TerminalContext {
public:
    platform::CellColours standardColours() const override { return {15, 1}; }
    int cursorShape() const override { return shape_; }
    int setCursorShape(int s) override { return std::exchange(shape_, s); }
    std::string setColour(std::optional<std::string> setting) override {
        std::string old = colour_;
        if (setting) colour_ = *setting;
        return old;
    }
    void setBlink(bool) override {}
    platform::Events& events() override { return events_; }
    [[noreturn]] void quit(int status) override {
        std::fprintf(stderr, "terminal quit with status %d\n", status);
        std::abort();
    }

private:
    int shape_ = 1;
    std::string colour_ = "W/N";
    platform::Events events_;
};

// One terminal for each back-end: planar VGA (mode 4) and banked VESA (mode 3).
struct Terminal {
    explicit Terminal(const fuzz::RamDir& dir, int mode)
        : machine(host, pc::MachineOptions{true, false, dir.path()}),
          gt(machine, context, terminal::TerminalOptions{&errors, {}}) {
        gt.GTINIT(mode);
    }
    test_support::NullHost host;
    pc::Machine machine;
    Context context;
    std::ostringstream errors;
    terminal::GraphicsTerminal gt;
};

struct Fixture {
    Fixture() : dir("fonts"), planar(dir, 4), banked(dir, 3) {}
    fuzz::RamDir dir;
    Terminal planar;
    Terminal banked;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    fuzz::guard([&] {
        fuzz::Input in(data, size);
        Terminal& t = in.byte() & 1 ? f.banked : f.planar;
        uint16_t y = uint16_t(in.byte() | in.byte() << 8);
        uint16_t x = uint16_t(in.byte() | in.byte() << 8);
        std::string_view file = in.rest();
        f.dir.put("icon.fic", file);

        FUZZ_CHECK(t.gt.VESALOADFO("icon.fic") == (file.size() >= 4096 ? 0 : -1));
        uint16_t bank = t.gt.display().currentBank;
        t.gt.VESASHOWIC(y, x, "icon.fic");
        FUZZ_CHECK(t.gt.display().currentBank == bank);
        t.gt.SHOWICO("icon.fic", y, x);
        t.gt.VESALOADFO("missing.fon");
        t.gt.VESASHOWIC(y, x, "missing.fic");
    });
    return 0;
}
