// Test helpers: a scratch directory with the DOS file services over it, the
// worked example design (from the shared support), and a disk that fills up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "designio/entity.h"
#include "pc/dos.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "support/sample_design.h"
#include "support/scratch_dir.h"

namespace designio::test {

// A scratch directory with the DOS file services over it.
class ScratchDir : public test_support::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        dos_ = std::make_unique<pc::Dos>(dir_);
        files_ = std::make_unique<platform::Files>(*dos_);
    }
    void TearDown() override {
        files_.reset();
        dos_.reset();
        ScratchDirTest::TearDown();
    }
    size_t fileCount() const {
        return size_t(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
    }
    platform::Files& files() { return *files_; }

    std::unique_ptr<pc::Dos> dos_;
    std::unique_ptr<platform::Files> files_;
};

using test_support::FullDisk;

inline std::string pad(std::string_view s, long n) { return platform::padr(s, n); }

using test_support::designBytes;
using test_support::exampleDesign;
using test_support::kExampleCode;

}  // namespace designio::test
