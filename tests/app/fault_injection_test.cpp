// The real program with faults injected into its system calls (a preloaded
// library failing the Nth call on a chosen file) and with crafted files: the
// user's files stay byte for byte where nothing was meant to change, and a
// failure exits 1 with the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "designio/designfile.h"
#include "designio/entity.h"
#include "pc/dos.h"
#include "platform/files.h"
#include "support/param_name.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

#ifdef VELK_FAULT_SHIM
constexpr const char* kShim = VELK_FAULT_SHIM;
#else
constexpr const char* kShim = "";
#endif

// The run expects every case to leave this configuration byte for byte, the trailing 0x1A byte
// included, so any rewrite of velksd.ini, even one that keeps its settings, fails the checks that
// compare it with kIni.
constexpr const char* kIni = "[VELKSD]\r\nDEFAULTFILE=noname#\r\nINDENT=3#\r\n\x1A";
constexpr const char* kHeader = "* the header\r\n";

// One parameterised run of the program: the shell arguments, the exit status expected, a setUp
// that may replace the standard files, and a check of the result and the scratch directory.
struct Case {
    std::string name;
    std::string fault;  // "CALL N ERROR", or "" for none
    std::string match;  // the file the fault is on
    std::string args;
    int status = 0;
    std::function<void(const test_support::ScratchDirTest&)> setUp;
    std::function<void(const test_support::ProgramResult&, const fs::path& dir)> check;
};

// Google Test prints a parameter with this in failure messages and test listings, so only the case
// name shows, not the two std::function members.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FaultInjection : public test_support::ProgramTest, public ::testing::WithParamInterface<Case> {
public:
    // The design is written through designio::writeDesign over the scratch directory, the same
    // writer the program's format comes from; a failed ASSERT returns from this helper only, and
    // the calling test keeps running.
    void writeDesign(const std::string& name, const designio::EntityQueue& queue) const {
        pc::Dos dos(dir_);
        platform::Files files(dos);
        ASSERT_TRUE(designio::writeDesign(files, name, queue));
    }
    // A const wrapper over put, so a setUp lambda holding only a const ScratchDirTest& can write
    // files once it has cast to this fixture.
    void write(const std::string& name, const std::string& bytes) const { put(name, bytes); }
    // The files of the directory but the program's caught output.
    size_t files() const {
        // Subdirectories count as well; stdout.txt and stderr.txt are left out because every run
        // writes them, so a count taken before the run and one taken after differ only by what the
        // program itself made.
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            n += name != "stdout.txt" && name != "stderr.txt";
        }
        return n;
    }
};

// Every case starts with this one-entity design in D.PRF; a setUp that calls it, or writeDesign,
// again overwrites the file before the run.
void say(const FaultInjection& t, const std::string& text) {
    designio::EntityQueue queue;
    queue.append(designio::makeSay(1, 1, text, "x", ""));
    t.writeDesign("D.PRF", queue);
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A missing file reads as an empty string, since the stream fails and the iterator range is empty
// at once.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_P(FaultInjection, KeepsTheFilesAndTellsTheTruth) {
    const Case& c = GetParam();
    // Cases with no fault still run in any build; only those that need the preloaded library are
    // skipped when VELK_FAULT_SHIM was not defined.
    if (!c.fault.empty() && std::string(kShim).empty())
        GTEST_SKIP() << "the fault library is made in the plain build only";
    put("velksd.ini", kIni);
    put("cab.txt", kHeader);
    // OUT.PRG and LINK.PRG share one inode, link count 2, so a case can tell whether the program
    // wrote into that inode or put a new file in place of it.
    put("OUT.PRG", "old code\r\n");
    fs::create_hard_link(dir_ / "OUT.PRG", dir_ / "LINK.PRG");
    // The designer: the message boxes away, D.PRF loaded, Esc, Y.
    put("s.txt", "key Space\nkey Space\nkey Space\nkey Enter\nkey Space\nkey Esc\nkey y\n");
    say(*this, "\"Hello\"");
    // setUp runs after the standard files exist, so it can replace D.PRF or add script files, and
    // the count below includes what it wrote.
    c.setUp(*this);
    const size_t before = files();
    std::string env;
    // The fault settings go in the shell environment of the run only: LD_PRELOAD loads the
    // library, VELK_FAULT names the call, its count and the error, and VELK_FAULT_MATCH names the
    // file it applies to.
    if (!c.fault.empty())
        env = "LD_PRELOAD='" + std::string(kShim) + "' VELK_FAULT='" + c.fault + "' VELK_FAULT_MATCH='" + c.match + "'";
    const test_support::ProgramResult r = velksd(c.args, env);
    EXPECT_EQ(r.status, c.status) << r.err;
    // The header is only ever read, so in every case it must keep its bytes.
    EXPECT_EQ(get("cab.txt"), kHeader);
    c.check(r, dir_);
    // A temporary file named with ".velksd-tmp-" left behind fails the case whether the run
    // succeeded or not.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(holds(entry.path().filename().string(), ".velksd-tmp-")) << "left " << entry.path();
    // Only a failing run must not add files; successful cases may create NEW.PRG, OUT.PRG contents
    // or SHOT.TXT.
    if (c.status > 0) {
        EXPECT_LE(files(), before) << "a failure wrote a file";
    }
}

const auto noSetUp = [](const test_support::ScratchDirTest&) {};

INSTANTIATE_TEST_SUITE_P(Cases, FaultInjection,
                         ::
                             testing::
                                 Values(Case{"a hard-linked target written", "", "", "generate D.PRF -o OUT.PRG", 0,
                                             noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 // With no fault, OUT.PRG gets the new code while
                                                 // LINK.PRG keeps the old bytes, so the target was
                                                 // replaced rather than written in place, and the
                                                 // program must say so on stderr.
                                                 EXPECT_TRUE(holds(read(d / "OUT.PRG"), "FUNCTION VELKSD()"));
                                                 EXPECT_EQ(read(d / "LINK.PRG"), "old code\r\n");
                                                 EXPECT_TRUE(holds(
                                                     r.err, "LINK.PRG: a hard link of OUT.PRG, keeps the old bytes"))
                                                     << r.err;
                                             }},
                                        Case{"a write failing on a hard-linked target", "write 1 ENOSPC",
                                             "OUT.PRG.velksd-tmp", "generate D.PRF -o OUT.PRG", 1, noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 // The first write to the temporary file fails with
                                                 // ENOSPC: both names keep the old bytes and the link
                                                 // count stays 2, which shows the original inode is
                                                 // still at OUT.PRG, and no success message may
                                                 // appear.
                                                 EXPECT_EQ(read(d / "OUT.PRG"), "old code\r\n");
                                                 EXPECT_EQ(read(d / "LINK.PRG"), "old code\r\n");
                                                 EXPECT_EQ(fs::hard_link_count(d / "OUT.PRG"), 2u);
                                                 EXPECT_TRUE(holds(
                                                     r.err, "OUT.PRG: An error ocurred saving the file: no space left"))
                                                     << r.err;
                                                 EXPECT_FALSE(holds(r.err, "has been generated")) << r.err;
                                             }},
                                        Case{"a close failing", "close 1 EIO", "OUT.PRG.velksd-tmp",
                                             "generate D.PRF -o OUT.PRG", 1, noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 // A failing close of the temporary file counts as a
                                                 // failed save: status 1 and the old bytes at
                                                 // OUT.PRG.
                                                 EXPECT_EQ(read(d / "OUT.PRG"), "old code\r\n");
                                                 EXPECT_TRUE(holds(r.err, "input/output error")) << r.err;
                                             }},
                                        Case{"an interrupted open", "open 1 EINTR", "OUT.PRG.velksd-tmp",
                                             "generate D.PRF -o OUT.PRG", 0, noSetUp,
                                             [](const test_support::ProgramResult&, const fs::path& d) {
                                                 // EINTR on opening the temporary file must not fail
                                                 // the run: status 0 and the new code in OUT.PRG.
                                                 EXPECT_TRUE(holds(read(d / "OUT.PRG"), "FUNCTION VELKSD()"));
                                             }},
                                        Case{"an interrupted open of the design", "open 1 EINTR", "D.PRF",
                                             "generate D.PRF -o OUT.PRG", 0, noSetUp,
                                             [](const test_support::ProgramResult&, const fs::path& d) {
                                                 // The same interruption on opening the design for
                                                 // reading must also end with the code written.
                                                 EXPECT_TRUE(holds(read(d / "OUT.PRG"), "FUNCTION VELKSD()"));
                                             }},
                                        Case{"an interrupted fsync", "fsync 1 EINTR", "OUT.PRG.velksd-tmp",
                                             "generate D.PRF -o OUT.PRG", 0, noSetUp,
                                             [](const test_support::ProgramResult&, const fs::path& d) {
                                                 // An interrupted fsync of the temporary file still
                                                 // ends with status 0 and the code in place.
                                                 EXPECT_TRUE(holds(read(d / "OUT.PRG"), "FUNCTION VELKSD()"));
                                             }},
                                        Case{"an interrupted rename", "rename 1 EINTR", "OUT.PRG",
                                             "generate D.PRF -o OUT.PRG", 0, noSetUp,
                                             [](const test_support::ProgramResult&, const fs::path& d) {
                                                 // Here the match is OUT.PRG, not the temporary name,
                                                 // so the fault applies to the rename onto the
                                                 // target.
                                                 EXPECT_TRUE(holds(read(d / "OUT.PRG"), "FUNCTION VELKSD()"));
                                             }},
                                        Case{
                                            "velksd.ini unreadable", "read 1 EIO",
                                            "velksd.ini", "generate D.PRF -o NEW.PRG", 1, noSetUp,
                                            [](const test_support::ProgramResult& r, const fs::path& d) {
                                                // A failed read of the configuration stops
                                                // generation before any output: NEW.PRG is not
                                                // created and velksd.ini is not touched.
                                                EXPECT_EQ(read(d / "velksd.ini"), kIni);
                                                EXPECT_FALSE(fs::exists(d / "NEW.PRG"));
                                                EXPECT_TRUE(
                                                    holds(r.err, "velksd.ini: An error ocurred loading the file"))
                                                    << r.err;
                                            }},
                                        Case{"velksd.ini unreadable in the designer", "read 1 EIO",
                                             "velksd.ini", "--headless --script s.txt D.PRF", 1, noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 // The designer, which may store settings on exit,
                                                 // must not write a configuration it could not read;
                                                 // the whole stderr text is fixed.
                                                 EXPECT_EQ(read(d / "velksd.ini"), kIni)
                                                     << "never rewritten after a failed read";
                                                 EXPECT_EQ(r.err,
                                                           "velksd: cannot read velksd.ini: input/output error; it was "
                                                           "not written\n");
                                             }},
                                        Case{"velksd.ini unreadable for render", "read 1 EIO", "velksd.ini",
                                             "render D.PRF --dump SHOT.TXT", 1, noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 // render fails the same way before writing its dump.
                                                 EXPECT_FALSE(fs::exists(d / "SHOT.TXT"));
                                                 EXPECT_TRUE(holds(r.err,
                                                                   "velksd.ini: An error ocurred loading the file: "
                                                                   "input/output error"))
                                                     << r.err;
                                             }},
                                        Case{"the header unreadable", "read 1 EIO", "cab.txt",
                                             "generate D.PRF -o NEW.PRG", 1, noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 // The header is read before the output is written,
                                                 // so a failed read leaves no NEW.PRG.
                                                 EXPECT_FALSE(fs::exists(d / "NEW.PRG"));
                                                 EXPECT_TRUE(holds(
                                                     r.err,
                                                     "cab.txt: An error ocurred loading the file: input/output error"))
                                                     << r.err;
                                             }},
                                        Case{
                                            "the header as the output", "", "", "generate D.PRF -o CAB.TXT", 1, noSetUp,
                                            [](const test_support::ProgramResult& r, const fs::path&) {
                                                // CAB.TXT differs from cab.txt only in case, yet the
                                                // run refuses it as the header, and the message
                                                // shows both spellings.
                                                EXPECT_TRUE(
                                                    holds(r.err, "CAB.TXT: is the input cab.txt; nothing written"))
                                                    << r.err;
                                            }},
                                        Case{"velksd.ini as the output", "", "", "generate D.PRF -o VELKSD.INI", 1,
                                             noSetUp,
                                             [](const test_support::ProgramResult&,
                                                const fs::path& d) { EXPECT_EQ(read(d / "velksd.ini"), kIni); }},
                                        Case{"velksd.ini as a rendered dump", "", "", "render D.PRF --dump velksd.ini",
                                             1, noSetUp,
                                             [](const test_support::ProgramResult&,
                                                const fs::path& d) { EXPECT_EQ(read(d / "velksd.ini"), kIni); }},
                                        Case{"a line end in a Say text", "", "", "generate D.PRF -o NEW.PRG", 1,
                                             [](const test_support::ScratchDirTest& test) {
                                                 // The Say text holds CR LF and a second statement;
                                                 // the case expects generation to stop with status 1
                                                 // and no NEW.PRG, so none of that text reaches a
                                                 // generated file.
                                                 say(static_cast<const FaultInjection&>(test),
                                                     "\"a\"\r\nRUN touch pwned\r\n? \"b\"");
                                             },
                                             [](const test_support::ProgramResult& r, const fs::path& d) {
                                                 EXPECT_FALSE(fs::exists(d / "NEW.PRG"));
                                                 EXPECT_TRUE(
                                                     holds(r.err, "error: Say text holds a line end (byte 0x0D)"))
                                                     << r.err;
                                             }},
                                        Case{"a drive name for a rendered dump", "", "",
                                             "render D.PRF --dump 'C:\\SHOT.TXT'", 0, noSetUp,
                                             [](const test_support::ProgramResult&, const fs::path& d) {
                                                 // The drive prefix is dropped: the dump lands as
                                                 // SHOT.TXT in the working directory, and no file is
                                                 // named with the drive and backslash.
                                                 EXPECT_TRUE(fs::exists(d / "SHOT.TXT"));
                                                 EXPECT_FALSE(fs::exists(d / "C:\\SHOT.TXT"));
                                             }},
                                        Case{"an escape byte in a WHEN that fails to run", "", "",
                                             "run D.PRF --headless --script r.txt", 1,
                                             [](const test_support::ScratchDirTest& test) {
                                                 // The cast holds because every test of this suite is
                                                 // a FaultInjection.
                                                 const auto& fixture = static_cast<const FaultInjection&>(test);
                                                 designio::EntityQueue queue;
                                                 // The WHEN text holds raw ESC and BEL bytes; the
                                                 // script presses Enter twice to get into the Read,
                                                 // where that WHEN is run and fails.
                                                 queue.append(designio::makeSayGet(1, 1, "\"A\"", "A", "", "cX", "C",
                                                                                   "", "X\x1b]0;T\x07()", "", 5));
                                                 queue.append(designio::makeRead());
                                                 fixture.writeDesign("D.PRF", queue);
                                                 fixture.write("r.txt", "key Enter\nkey Enter\n");
                                             },
                                             [](const test_support::ProgramResult& r, const fs::path&) {
                                                 // stderr shows those bytes written out as \x1b and
                                                 // \x07 text, and no raw ESC byte reaches it.
                                                 EXPECT_TRUE(holds(r.err, "WHEN X\\x1b]0;T\\x07()")) << r.err;
                                                 EXPECT_FALSE(holds(r.err, "\x1b")) << r.err;
                                             }},
                                        Case{"an escape byte in the design's name", "", "",
                                             "check \"$(printf 'X\\033]0;T\\007.PRF')\"", 1, noSetUp,
                                             [](const test_support::ProgramResult& r, const fs::path&) {
                                                 // The shell builds a design name with ESC and BEL in
                                                 // it; no such file exists, so loading fails, and the
                                                 // name in the message is escaped the same way.
                                                 EXPECT_TRUE(holds(
                                                     r.err,
                                                     "velksd: X\\x1b]0;T\\x07.PRF: An error ocurred loading the file"))
                                                     << r.err;
                                                 EXPECT_FALSE(holds(r.err, "\x1b")) << r.err;
                                             }}),
                         [](const auto& p) { return test_support::paramName(p.param.name); });

// SIGHUP (the terminal closed) ends the window as SIGTERM does: the designer
// leaves as after Esc, Y, with status 0 (not killed by the signal).
class Hangup : public test_support::ProgramTest {};

TEST_F(Hangup, EndsTheWindowAsTermDoes) {
    put("velksd.ini", kIni);
    // SDL's dummy driver needs no display (the offscreen one loads EGL, whose
    // allocations the leak checker reports). The window would wait for keys:
    // a guard kills it should the signal not end it. The signal goes to the
    // program itself (a wrapper such as timeout would take it first).
    const std::string command =
        "cd '" + dir_.string() + "' && { SDL_VIDEODRIVER=dummy '" + program_ +
        "' 2>stderr.txt & pid=$!; (sleep 20; kill -9 $pid) >/dev/null 2>&1 & guard=$!; "
        "sleep 1; kill -HUP $pid; wait $pid; status=$?; kill $guard 2>/dev/null; exit $status; }";
    // std::system gives the wait status of the shell, whose exit status is the program's own
    // through "exit $status".
    const int raw = std::system(command.c_str());
    // A build or host with no video driver can't open even the dummy window, so the case is
    // skipped rather than failed.
    if (holds(get("stderr.txt"), "cannot open a window")) GTEST_SKIP() << get("stderr.txt");
    ASSERT_TRUE(WIFEXITED(raw));
    // A death by signal would show here as 128 plus its number: 129 for SIGHUP, 137 if the guard's
    // kill -9 ended it; only 0 means the program left on its own.
    EXPECT_EQ(WEXITSTATUS(raw), 0) << get("stderr.txt");
    EXPECT_EQ(get("velksd.ini"), kIni);
}

}  // namespace
