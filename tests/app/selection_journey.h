// The selection journey (tests/app/expected/selection/selection.keys) and
// what it must leave: the two designs it saves, field by field, and the code
// they generate, byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace selection_journey {

namespace fs = std::filesystem;

inline fs::path folder() {
    const char* source = std::getenv("VELK_SOURCE_DIR");
    return source ? fs::path(source) / "tests" / "app" / "expected" / "selection" : fs::path();
}

inline std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A text design line's fields: words, a quoted value whole.
inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' && !quoted) {
            if (!field.empty()) out.push_back(field);
            field.clear();
            continue;
        }
        if (c == '\\' && quoted && i + 1 < line.size()) {
            field += c;
            field += line[++i];
            continue;
        }
        if (c == '"') quoted = !quoted;
        field += c;
    }
    if (!field.empty()) out.push_back(field);
    return out;
}

// The design saved as `saved` holds the entities of `expected`, line by line
// and field by field.
inline void expectSameDesign(const fs::path& saved, const fs::path& expected) {
    std::istringstream got(read(saved)), want(read(expected));
    std::string a, b;
    for (int line = 1; std::getline(want, b); ++line) {
        SCOPED_TRACE(saved.filename().string() + " line " + std::to_string(line));
        ASSERT_TRUE(std::getline(got, a)) << "missing: " << b;
        EXPECT_EQ(fields(a), fields(b));
    }
    EXPECT_FALSE(std::getline(got, a)) << "more lines than expected: " << a;
}

// After the journey ran in `dir`: both designs, and their code generated there.
inline void expectResults(const fs::path& dir, const std::string& program) {
    expectSameDesign(dir / "FIRST.vsd", folder() / "FIRST-saved.vsd");
    expectSameDesign(dir / "SECOND.VSD", folder() / "SECOND.VSD");
    for (const std::string name : {"FIRST", "SECOND"}) {
        const std::string design = name == "FIRST" ? "FIRST.vsd" : "SECOND.VSD";
        const test_support::ProgramResult r =
            test_support::runProgram(program, dir, "generate " + design + " -o " + name + ".PRG");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read(dir / (name + ".PRG")), read(folder() / (name + ".PRG"))) << name << ".PRG";
    }
}

}  // namespace selection_journey
