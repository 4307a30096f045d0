/*
 * Tests the headless host by running small programs on a FakePc that loop on the host's pump. Each
 * loop pumps with a poll kind that tells whether the keyboard buffer is empty, then takes a key if
 * one waits. From its parsed script, the host types keys, moves a virtual clock, sends mouse
 * events, answers questions that the program announces through waiting(), and writes screen dumps
 * and shots. It ends a run only by throwing StopRun with an exit status, which each driver
 * catches. Each driver attaches the fake PC as both frame source and input sink before its first
 * pump.
 */
#include "host/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_pc.h"
#include "support/param_name.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::FakePc;

// Runs a program that reads keys until the host stops it, the way a key
// wait does: poll, take a key if there is one. Each key is recorded with the
// virtual time it was taken at.
struct ProgramRun {
    std::vector<uint16_t> keys;
    std::vector<uint64_t> times;
    int status = -1;
    // The most keys seen waiting at any poll; a value of 1 shows that the host never queues a
    // second key before the program takes the first.
    int maxWaiting = 0;
    // Counts loop turns, so a test can check that a long wait takes only a few polls.
    long polls = 0;
};

// The loop has no exit of its own: only StopRun ends it, and any other exception escapes the test.
// The time of a key is read after the KeyboardKey pump, so it includes whatever that pump moved
// the clock by.
ProgramRun drive(HeadlessHost& host, FakePc& pc) {
    ProgramRun run;
    host.attach(&pc, &pc);
    try {
        for (;;) {
            ++run.polls;
            run.maxWaiting = std::max(run.maxWaiting, pc.keysWaiting());
            // An empty buffer is reported as KeyboardEmpty, the poll at which the host may type
            // its next scripted key.
            if (pc.keys.empty()) {
                host.pump(Poll::KeyboardEmpty);
            } else {
                host.pump(Poll::KeyboardKey);
                run.keys.push_back(pc.keys.front());
                run.times.push_back(host.elapsedMicros());
                pc.keys.pop_front();
            }
        }
    } catch (const StopRun& stop) {
        run.status = stop.status;
    }
    return run;
}

TEST(HeadlessHostTest, TypesOneKeyPerEmptyPollAndStopsWhenTheScriptEnds) {
    HeadlessHost host(parseKeyScript("key Down 2\ntext \"Hi\"\nkey Esc\n", "s"));
    FakePc pc;
    const ProgramRun run = drive(host, pc);
    EXPECT_EQ(run.status, 0);
    // Down 2 gives two 0x5000 words; "Hi" gives 0x2348 and 0x1769, a scan code in the high byte
    // and the character in the low byte; the script's end gives status 0.
    EXPECT_EQ(run.keys, std::vector<uint16_t>({0x5000, 0x5000, 0x2348, 0x1769, 0x011B}));
    EXPECT_EQ(run.maxWaiting, 1);
}

TEST(HeadlessHostTest, WaitPassesVirtualTimeInFewPolls) {
    HeadlessHost host(parseKeyScript("key Enter\nwait 60\nkey Enter\nwait 0.25\nkey Enter\n", "s"));
    FakePc pc;
    EXPECT_EQ(host.microsSinceMidnight(), HeadlessHost::kStartMicros);
    const ProgramRun run = drive(host, pc);
    ASSERT_EQ(run.times.size(), 3u);
    // wait 60 must put at least 60 s of virtual time between the first two Enters, and less than
    // 60.1 s.
    EXPECT_GE(run.times[1] - run.times[0], 60'000'000u);
    EXPECT_LT(run.times[1] - run.times[0], 60'100'000u);
    EXPECT_GE(run.times[2] - run.times[1], 250'000u);
    // The poll bound fails if the wait were passed by many small pump steps.
    EXPECT_LT(run.polls, 10'000);
    // Only pumps move the clock, by the same steps on every run.
    const uint64_t now = host.microsSinceMidnight();
    // Reading the clock does not move it.
    EXPECT_EQ(host.microsSinceMidnight(), now);
    host.pump(Poll::Clock);
    EXPECT_EQ(host.microsSinceMidnight(), now + HeadlessHost::kPumpStepMicros);

    // The same script on a fresh host and a fresh fake PC must give identical key times, so
    // virtual time follows only the script and the polls.
    HeadlessHost again(parseKeyScript("key Enter\nwait 60\nkey Enter\nwait 0.25\nkey Enter\n", "s"));
    FakePc pc2;
    EXPECT_EQ(drive(again, pc2).times, run.times);
}

TEST(HeadlessHostTest, MouseButtonsStayHeldUntilRelease) {
    HeadlessHost host(
        parseKeyScript("mouse 5 6\nmouse 7 8 left\nmouse 9 10 right\nmouse 11 12\n"
                       "mouse 13 14 release\n",
                       "s"));
    FakePc pc;
    EXPECT_EQ(drive(host, pc).status, 0);
    using E = FakePc::MouseEvent;
    // Buttons add up: left then right leaves both held, a plain move keeps them held, and release
    // clears them all.
    EXPECT_EQ(pc.mice, std::vector<E>({E{5, 6, 0}, E{7, 8, kMouseLeft}, E{9, 10, kMouseLeft | kMouseRight},
                                       E{11, 12, kMouseLeft | kMouseRight}, E{13, 14, 0}}));
}

// A program that asks: '?' opens a question, 'm' a message, and Y, N or
// Enter closes whichever is open.
ProgramRun driveAsking(HeadlessHost& host, FakePc& pc) {
    ProgramRun run;
    host.attach(&pc, &pc);
    try {
        for (;;) {
            if (pc.keys.empty()) {
                host.pump(Poll::KeyboardEmpty);
                continue;
            }
            host.pump(Poll::KeyboardKey);
            const uint16_t key = pc.keys.front();
            pc.keys.pop_front();
            run.keys.push_back(key);
            // Only the low byte, the character, picks the reply, so typed y, n and Enter are
            // matched as 'y', 'n' and '\r'.
            const char c = char(key & 0xFF);
            // The second argument is true for a question and false for a message; an empty text
            // closes whatever is open.
            if (c == '?')
                host.waiting("NEW.PRF exists. Replace it? (Y/N)", true);
            else if (c == 'm')
                host.waiting("The file has been saved", false);
            else if (c == 'y' || c == 'n' || c == '\r')
                host.waiting("", false);
        }
    } catch (const StopRun& stop) {
        run.status = stop.status;
    }
    return run;
}

struct ScriptEnd {
    const char* script;
    const char* typed;  // the characters the program got
    int status;
    const char* error;  // on the error stream
};

class ScriptEndTest : public ::testing::TestWithParam<ScriptEnd> {};

// The typed string is rebuilt from the low bytes of the keys the program took.
TEST_P(ScriptEndTest, AnswersOnlyOpenQuestionsAndSaysWhatWaitsAtTheEnd) {
    std::ostringstream errors;
    HeadlessHost host(parseKeyScript(GetParam().script, "s.keys"), errors);
    FakePc pc;
    const ProgramRun run = driveAsking(host, pc);
    std::string typed;
    for (uint16_t key : run.keys) typed += char(key & 0xFF);
    EXPECT_EQ(typed, GetParam().typed);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(errors.str(), GetParam().error);
}

// An answer is typed only while a question that contains its text is open: with none open it is
// skipped ("ab"); with a question that does not match, or only a message open, the script ends
// with kEndedWaiting and names the waiting text. A key step is typed even while a message waits,
// and stop ends with status 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptEndTest,
    ::testing::Values(ScriptEnd{"text \"a\"\nanswer \"Replace it?\" y\ntext \"b\"\n", "ab", 0, ""},
                      ScriptEnd{"text \"?\"\nanswer \"Replace it?\" y\ntext \"b\"\n", "?yb", 0, ""},
                      ScriptEnd{"text \"?\"\nanswer \"Load it?\" y\n", "?", HeadlessHost::kEndedWaiting,
                                "velksd: s.keys: ended while \"NEW.PRF exists. Replace it? (Y/N)\" was waiting\n"},
                      ScriptEnd{"text \"m\"\nanswer \"has been saved\" y\n", "m", HeadlessHost::kEndedWaiting,
                                "velksd: s.keys: ended while \"The file has been saved\" was waiting\n"},
                      ScriptEnd{"text \"m\"\nkey Enter\n", "m\r", 0, ""}, ScriptEnd{"text \"m\"\nstop\n", "m", 0, ""},
                      ScriptEnd{"stop\n", "", 0, ""}),
    [](const auto& p) { return test_support::paramName(p.param.script); });

class HeadlessFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is per process, and TearDown removes it with everything in it.
        dir = fs::temp_directory_path() / ("velk-headless-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(HeadlessFilesTest, ShotAndDumpWriteTheScreenAsItIsWhenTheKeyboardIsEmpty) {
    // A 32 x 32 frame holds 4 columns and 2 rows of 8 x 16 cells.
    FakePc pc(8 * 4, 16 * 2);
    pc.write(0, 0, "Hi", 15, 1);
    HeadlessHost host(parseKeyScript("dump \"" + path("a.txt") + "\"\nshot \"" + path("a.png") + "\"\n", "s"));
    EXPECT_EQ(drive(host, pc).status, 0);
    std::ifstream in(path("a.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // One line per text row, with nothing for the unwritten cells: the rest of row 0 and all of
    // row 1 add no characters.
    EXPECT_EQ(text.str(), "Hi\n\n");
    EXPECT_GT(fs::file_size(path("a.png")), 0u);
}

TEST_F(HeadlessFilesTest, AFileThatCannotBeWrittenStopsWithStatusOne) {
    FakePc pc;
    std::ostringstream errors;
    const std::string target = path("no/such/dir.txt");
    HeadlessHost host(parseKeyScript("key Enter\ndump \"" + target + "\"\nkey Enter\n", "s"), errors);
    const ProgramRun run = drive(host, pc);
    EXPECT_EQ(run.status, 1);
    // The run stops at the failing dump, so only the first Enter is typed.
    EXPECT_EQ(run.keys.size(), 1u);
    EXPECT_EQ(errors.str(), "velksd: cannot write " + target + ": no such file or directory\n");
}

}  // namespace
}  // namespace host
