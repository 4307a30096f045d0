// The designer in its real SDL2 window on a virtual X server: keys and mouse
// typed as X events, the window's picture read back with xwd. Skipped when
// Xvfb, xdotool or xwd is not installed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sstream>
#include <thread>
#include <vector>

#include "selection_journey.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process started with its own environment additions; killed and
// reaped when it goes, unless it has ended.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& dir,
          int* stdoutPipe = nullptr) {
        int fds[2] = {-1, -1};
        if (stdoutPipe && ::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (stdoutPipe) {
                ::dup2(fds[1], 1);
                ::close(fds[0]);
                ::close(fds[1]);
            }
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            if (!stdoutPipe) ::dup2(null, 1);
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        if (stdoutPipe) {
            ::close(fds[1]);
            *stdoutPipe = fds[0];
        }
    }
    // A child that outlives SIGTERM (the designer asks its exit question) is
    // killed after a second.
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGTERM);
            if (!wait(1000ms)) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) const {
        if (pid_ > 0 && !status_) ::kill(pid_, sig);
    }
    // The exit status once the child ended within `limit`.
    std::optional<int> wait(std::chrono::milliseconds limit) {
        for (auto end = std::chrono::steady_clock::now() + limit; !status_;) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            } else {
                if (std::chrono::steady_clock::now() > end) break;
                std::this_thread::sleep_for(20ms);
            }
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A picture in 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int y, int x) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Reads an XWD file of a 24- or 32-bit TrueColor window.
std::optional<Picture> readXwd(const std::string& bytes) {
    auto card = [&](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    if (bytes.size() < 100) return std::nullopt;
    const uint32_t headerSize = card(0), width = card(4), height = card(5), byteOrder = card(7),
                   bitsPerPixel = card(11), bytesPerLine = card(12), ncolors = card(19);
    const size_t start = size_t(headerSize) + size_t(ncolors) * 12;
    if (bitsPerPixel != 32 || width == 0 || bytes.size() < start + size_t(bytesPerLine) * height) return std::nullopt;
    Picture pic{int(width), int(height), {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * 4;
            const uint32_t v = byteOrder == 0
                                   ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                   : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            pic.pixels.push_back(v & 0xFFFFFF);
        }
    }
    return pic;
}

constexpr uint32_t kBlue = 0x0000AA, kBlack = 0x000000, kGrey = 0xAAAAAA, kRed = 0xAA0000, kYellow = 0xFFFF55;

class WindowTest : public test_support::ScratchDirTest {
protected:
    void SetUp() override {
        const char* binary = std::getenv("VELK_BINARY");
        if (!binary) GTEST_SKIP() << "VELK_BINARY is not set";
        if (!installed("Xvfb") || !installed("xdotool") || !installed("xwd"))
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        program_ = binary;
        ScratchDirTest::SetUp();
    }

    // Runs a command on the virtual display; its standard output.
    std::string x(const std::string& command) {
        const std::string line = "cd '" + dir_.string() + "' && DISPLAY=" + display_ + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buf[256];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }
    // The window's picture once `ready` holds for it (the program has
    // shown the last keys), or the last one taken after some seconds.
    template <class Ready>
    std::optional<Picture> shot(const std::string& window, Ready ready) {
        std::optional<Picture> pic;
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::this_thread::sleep_for(250ms);
            x("xwd -silent -id " + window + " > shot.xwd");
            pic = readXwd(get("shot.xwd"));
            if (pic && pic->width >= 640 && ready(*pic)) break;
        }
        return pic;
    }

    // A virtual X server and the designer in a window on it; the window's id,
    // empty when either did not start.
    std::string start(std::unique_ptr<Child>& server, std::unique_ptr<Child>& designer,
                      const std::vector<std::string>& args = {}) {
        int fd = -1;
        server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, dir_, &fd);
        if (!server->started()) return {};
        std::string number;
        for (char c; ::read(fd, &c, 1) == 1 && c != '\n';) number += c;
        ::close(fd);
        if (number.empty()) return {};
        display_ = ":" + number;

        // In a sanitizer build the leak check stays off for this run: the system's
        // D-Bus library, which SDL's X11 driver loads, leaves a connection behind
        // at exit. The headless tests check the program's own memory.
        designer = std::make_unique<Child>(
            [&] {
                std::vector<std::string> argv{program_};
                argv.insert(argv.end(), args.begin(), args.end());
                return argv;
            }(),
            std::vector<std::string>{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0"},
            dir_);
        if (!designer->started()) return {};
        std::string window = x("timeout 20 xdotool search --sync --onlyvisible --name '^VELK.SD$'");
        return window.substr(0, window.find('\n'));
    }

    std::string program_;
    std::string display_;
};

// The colour of pixel (y, x) of the 640 x 480 screen in a picture of the window.
uint32_t pixel(const Picture& p, int y, int x) {
    const int scale = p.width / 640;
    return p.at(y * scale + scale / 2, x * scale + scale / 2);
}

TEST_F(WindowTest, KeysTypedIntoTheWindowMoveThePencilAndEscYEnds) {
    std::unique_ptr<Child> server, designer;
    const std::string window = start(server, designer);
    ASSERT_FALSE(window.empty()) << "no window appeared";

    // The welcome box on the start screen.
    std::optional<Picture> start = shot(window, [&](const Picture& p) { return pixel(p, 200, 320) == kBlue; });
    ASSERT_TRUE(start);
    ASSERT_GE(start->width, 640);
    EXPECT_EQ(pixel(*start, 40, 600), kBlue) << "the header band";
    EXPECT_EQ(pixel(*start, 200, 320), kBlue) << "inside the welcome box";

    // A key closes the welcome box; the pencil moves three rows down and two right.
    x("xdotool key --window " + window + " --delay 30 space Down Down Down Right Right");
    const int pencilY = 7 * 16 + 2, pencilX = 2 * 8;
    std::optional<Picture> editor =
        shot(window, [&](const Picture& p) { return pixel(p, pencilY, pencilX) == kYellow; });
    ASSERT_TRUE(editor);
    EXPECT_EQ(pixel(*editor, 40, 600), kBlue);
    EXPECT_EQ(pixel(*editor, 200, 320), kBlack) << "the welcome box is gone";
    EXPECT_EQ(pixel(*editor, 470, 400), kGrey) << "the status line";
    EXPECT_EQ(pixel(*editor, pencilY, pencilX), kYellow) << "the pencil on design row 3, column 2";
    bool red = false;
    for (int y = 29 * 16; y < 480; ++y)
        for (int xx = 74 * 8; xx < 79 * 8; ++xx) red = red || pixel(*editor, y, xx) == kRed;
    EXPECT_TRUE(red) << "the position display";

    // Esc asks; the box's title bar is blue over the black design area.
    x("xdotool key --window " + window + " Escape");
    const int titleY = 19 * 16 + 8;
    std::optional<Picture> question = shot(window, [&](const Picture& p) { return pixel(p, titleY, 320) == kBlue; });
    ASSERT_TRUE(question);
    EXPECT_EQ(pixel(*question, titleY, 320), kBlue) << "the exit question's title bar";
    x("xdotool key --window " + window + " y");
    EXPECT_EQ(designer->wait(10s), std::optional<int>(0));
}

TEST_F(WindowTest, PasteTakesDesignLinesFromTheSystemClipboardAndCopyGivesThemBack) {
    if (!installed("xclip")) GTEST_SKIP() << "xclip is not installed";
    std::unique_ptr<Child> server, designer;
    const std::string window = start(server, designer);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(shot(window, [&](const Picture& p) { return pixel(p, 200, 320) == kBlue; }));

    // Lines a text editor holds, without the first line; pasted at the
    // pencil (design 0,0) and dropped there.
    put("clip.txt", "say 3 2 text=\"\\\"Hi\\\"\"\n");
    x("xclip -selection clipboard -i clip.txt > /dev/null");
    x("xdotool key --window " + window + " --delay 80 space ctrl+v Return");
    // Copied back from the design: the Say now at 0,0, as a text design.
    x("xdotool key --window " + window + " --delay 80 ctrl+c");
    std::string copied;
    for (int attempt = 0; attempt < 20 && copied.find("say 0 0") == std::string::npos; ++attempt) {
        std::this_thread::sleep_for(250ms);
        copied = x("timeout 5 xclip -selection clipboard -o");
    }
    EXPECT_EQ(copied, "velksd design 1\nsay 0 0 text=\"\\\"Hi\\\"\"\n");
    x("xdotool key --window " + window + " --delay 100 Escape y y");
    EXPECT_EQ(designer->wait(10s), std::optional<int>(0));
}

// A key script's steps as xdotool commands for `window`: keys, typed text,
// the mouse at the script's pixel with its button, Shift held and let go,
// waits; dumps and shots are the headless run's own. Each step is given time
// to reach the program before the next.
std::vector<std::string> xdotoolSteps(const std::string& script, const std::string& window) {
    const auto keyName = [](std::string key) {
        static const std::vector<std::pair<std::string, std::string>> names = {
            {"Enter", "Return"}, {"Esc", "Escape"}, {"PgDn", "Next"}, {"PgUp", "Prior"}, {"Alt+", "alt+"}};
        for (const auto& [from, to] : names)
            if (size_t at = key.find(from); at != std::string::npos) key.replace(at, from.size(), to);
        if (key.starts_with("alt+") && key.size() == 5) key[4] = char(std::tolower(static_cast<unsigned char>(key[4])));
        return key;
    };
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string step;
        words >> step;
        if (step == "key") {
            std::string key;
            int times = 1;
            words >> key >> times;
            for (int i = 0; i < std::max(times, 1); ++i)
                out.push_back("xdotool key --window " + window + " " + keyName(key) + " sleep 0.3");
        } else if (step == "text") {
            const size_t open = line.find('"'), close = line.rfind('"');
            // type takes every word after it as text: the pause is a command of its own
            out.push_back("xdotool type --window " + window + " --delay 80 '" +
                          line.substr(open + 1, close - open - 1) + "'; sleep 0.3");
        } else if (step == "mouse") {
            std::string x, y, action;
            words >> x >> y >> action;
            std::string command = "xdotool mousemove --window " + window + " " + x + " " + y + " sleep 0.2";
            if (action == "left") command += " mousedown 1 sleep 0.2";
            if (action == "release") command += " mouseup 1 sleep 0.2";
            out.push_back(command);
        } else if (step == "hold") {
            std::string keys;
            words >> keys;
            out.push_back(keys == "none" ? "xdotool keyup shift sleep 0.2" : "xdotool keydown " + keys + " sleep 0.2");
        } else if (step == "wait") {
            out.push_back("sleep 0.5");
        }
    }
    return out;
}

// The selection journey in the real window: Shift held through the mouse,
// the system clipboard between the copy and the paste.
TEST_F(WindowTest, SelectsAlignsCopiesPastesResizesReordersAndSaves) {
    if (!installed("xclip")) GTEST_SKIP() << "xclip is not installed";
    const fs::path journey = selection_journey::folder();
    if (journey.empty()) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
    put("FIRST.vsd", selection_journey::read(journey / "FIRST.vsd"));
    std::unique_ptr<Child> server, designer;
    const std::string window = start(server, designer, {"FIRST.vsd"});
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(shot(window, [](const Picture& p) { return pixel(p, 200, 320) == kBlue; })) << "no welcome box";
    for (const std::string& step : xdotoolSteps(selection_journey::read(journey / "selection.keys"), window)) x(step);
    // The Says reach SECOND.VSD only through the system clipboard.
    ASSERT_EQ(designer->wait(20s), std::optional<int>(0)) << "the designer did not end after Esc, Y";
    selection_journey::expectResults(dir_, program_);
}

TEST_F(WindowTest, AFormShowsItsCursorAndTheMouseDrawsAndMovesABox) {
    std::unique_ptr<Child> server, designer;
    const std::string window = start(server, designer);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(shot(window, [](const Picture& p) { return pixel(p, 200, 320) == kBlue; })) << "no welcome box";
    x("xdotool key --window " + window + " space");
    ASSERT_TRUE(shot(window, [](const Picture& p) { return pixel(p, 200, 320) == kBlack; }));

    // A drag over empty cells from design row 2, column 5 to row 6, column 30;
    // then Double Box in the New Entity menu opens its form.
    auto mouse = [&](const std::string& what) { x("xdotool " + what + " sleep 0.2"); };
    mouse("mousemove --window " + window + " 44 104");
    mouse("mousedown 1");
    mouse("mousemove --window " + window + " 200 150");
    mouse("mousemove --window " + window + " 244 168");
    mouse("mouseup 1");
    x("xdotool key --window " + window + " --delay 50 Down Return");
    const int titleY = 10 * 16 + 8;
    ASSERT_TRUE(shot(window, [&](const Picture& p) { return pixel(p, titleY, 200) == kBlue; })) << "no form";

    // Pictures every 50 ms for two seconds: in some the cursor bar (the cell's
    // two bottom pixel rows in white) shows at the Row 1 field, (12, 22).
    int withBar = 0, without = 0;
    for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
        x("xwd -silent -id " + window + " > blink.xwd");
        if (std::optional<Picture> p = readXwd(get("blink.xwd")); p && p->width >= 640) {
            bool bar = true;
            for (int xx = 22 * 8; xx < 23 * 8; ++xx) bar = bar && pixel(*p, 12 * 16 + 15, xx) == 0xFFFFFF;
            ++(bar ? withBar : without);
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GT(withBar, 0) << "the cursor never showed";
    EXPECT_GT(without, 0) << "the cursor never blinked off";

    // The form starts with the dragged rectangle: confirming stores the box.
    x("xdotool key --window " + window + " --delay 50 Return Return Return Return Return y");
    const auto frameAt = [](const Picture& p, int row, int col) {
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int xx = col * 8; xx < col * 8 + 8; ++xx)
                if (pixel(p, y, xx) == kGrey) return true;
        return false;
    };
    std::optional<Picture> box = shot(window, [&](const Picture& p) { return frameAt(p, 10, 30); });
    ASSERT_TRUE(box);
    EXPECT_TRUE(frameAt(*box, 10, 30)) << "the box's bottom-right corner at design row 6, column 30";

    // A drag from the box's top edge moves the whole box two rows down and
    // five columns right.
    mouse("mousemove --window " + window + " 100 104");
    mouse("mousedown 1");
    mouse("mousemove --window " + window + " 120 120");
    mouse("mousemove --window " + window + " 140 136");
    mouse("mouseup 1");
    std::optional<Picture> moved = shot(window, [&](const Picture& p) { return frameAt(p, 12, 35); });
    ASSERT_TRUE(moved);
    EXPECT_TRUE(frameAt(*moved, 12, 35)) << "the bottom-right corner now at design row 8, column 35";
    EXPECT_FALSE(frameAt(*moved, 6, 5)) << "the old top-left corner is empty";

    // Leaving: the exit question, then the question about the unsaved box.
    x("xdotool key --window " + window + " --delay 100 Escape y y");
    EXPECT_EQ(designer->wait(10s), std::optional<int>(0));
}

// Unsaved work outlives the process: a box drawn with keys reaches the
// recovery file within seconds, so SIGKILL costs at most those seconds, and
// SIGTERM writes it before the program ends.
TEST_F(WindowTest, UnsavedWorkOutlivesAKilledProcess) {
    const fs::path recovery = dir_ / ".noname.PRF.velksd-recovery";
    for (int sig : {SIGKILL, SIGTERM}) {
        fs::remove(recovery);
        std::unique_ptr<Child> server, designer;
        const std::string window = start(server, designer);
        ASSERT_FALSE(window.empty()) << "no window appeared";
        ASSERT_TRUE(shot(window, [](const Picture& p) { return pixel(p, 200, 320) == kBlue; })) << "no welcome box";
        x("xdotool key --window " + window + " space");
        ASSERT_TRUE(shot(window, [](const Picture& p) { return pixel(p, 200, 320) == kBlack; }));
        // Enter, Double Box, its form at the pencil: Row 2 5, Column 2 9; Y.
        x("xdotool key --window " + window + " --delay 80 Return Down Return Return Return 5 Return 9 Return Return y");
        const auto corner = [](const Picture& p) {  // the box's bottom-right corner, design row 5, column 9
            for (int y = 9 * 16; y < 10 * 16; ++y)
                for (int xx = 9 * 8; xx < 10 * 8; ++xx)
                    if (pixel(p, y, xx) == kGrey) return true;
            return false;
        };
        ASSERT_TRUE(shot(window, corner)) << "no box";
        if (sig == SIGKILL) {
            for (int i = 0; i < 50 && !fs::exists(recovery); ++i) std::this_thread::sleep_for(200ms);
            ASSERT_TRUE(fs::exists(recovery)) << "no recovery file within ten seconds";
            designer->signal(SIGKILL);
            designer->wait(5s);
        } else {
            designer->signal(SIGTERM);
            EXPECT_EQ(designer->wait(10s), std::optional<int>(0));
        }
        ASSERT_TRUE(fs::exists(recovery)) << sig;
        const test_support::ProgramResult listed =
            test_support::runProgram(program_, dir_, "list .noname.PRF.velksd-recovery");
        EXPECT_EQ(listed.out.rfind("Double Box       0   0   5   9", 0), 0u) << listed.out << listed.err;
    }
}

}  // namespace
