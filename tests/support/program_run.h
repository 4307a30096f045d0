// Running the built program as a user runs it: in a directory of its own,
// with its standard output and error caught.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_dir.h"

namespace test_support {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out, err;
};

// The program the build made (VELK_BINARY), or "" when the tests run without it.
inline std::string programPath() {
    const char* binary = std::getenv("VELK_BINARY");
    return binary ? binary : "";
}

// Runs `program args` in `dir`, with `env` (assignments) before it; standard
// output and error go to stdout.txt and stderr.txt there and come back read.
inline ProgramResult runProgram(const std::string& program, const std::filesystem::path& dir, const std::string& args,
                                const std::string& env = "") {
    const std::string command =
        "cd '" + dir.string() + "' && " + env + " '" + program + "' " + args + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    const auto read = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("stdout.txt"), read("stderr.txt")};
}

// A test with a scratch directory and the built program, skipped when the
// program is not there.
class ProgramTest : public ScratchDirTest {
protected:
    void SetUp() override {
        program_ = programPath();
        if (program_.empty()) GTEST_SKIP() << "VELK_BINARY is not set";
        ScratchDirTest::SetUp();
    }
    ProgramResult velksd(const std::string& args, const std::string& env = "") const {
        return runProgram(program_, dir_, args, env);
    }

    std::string program_;
};

}  // namespace test_support
