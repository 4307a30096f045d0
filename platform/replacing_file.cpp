#include "platform/replacing_file.h"

namespace platform {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

ReplacingFile::ReplacingFile(Files& files, std::string_view target) : files_(files), target_(target) {}

ReplacingFile::~ReplacingFile() { abandon(); }

FileResult ReplacingFile::open() {
    if (target_.empty()) return result_ = FileResult::failure(FileError::NotFound, "no file name");
    if (files_.file(target_)) {
        int probe = files_.fopen(target_, kFoWrite);
        if (probe < 0) return result_ = FileResult::fromDos(files_.ferror());
        files_.fclose(probe);
    }
    handle_ = files_.fcreateBeside(target_, temporary_);
    if (handle_ < 0) return result_ = FileResult::fromDos(files_.ferror());
    buffer_.reserve(kBufferSize);
    return result_ = {};
}

void ReplacingFile::write(std::string_view bytes) {
    if (handle_ < 0 || !result_) return;
    if (buffer_.empty() && bytes.size() >= kBufferSize) {
        if (files_.fwrite(handle_, bytes) != long(bytes.size())) fail();
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) flush();
}

void ReplacingFile::flush() {
    if (!buffer_.empty() && result_ && files_.fwrite(handle_, buffer_) != long(buffer_.size())) fail();
    buffer_.clear();
}

void ReplacingFile::fail() {
    result_ = FileResult::fromDos(files_.ferror());
    if (result_) result_ = FileResult::failure(FileError::WriteFault);
}

FileResult ReplacingFile::commit() {
    if (handle_ < 0) return result_ ? FileResult::failure(FileError::Other, "not open") : result_;
    flush();
    const bool closed = files_.fclose(handle_);
    handle_ = -1;
    if (result_ && !closed) fail();
    if (result_ && files_.frename(temporary_, target_) != 0) result_ = FileResult::fromDos(files_.ferror());
    if (result_) {
        temporary_.clear();
        return result_;
    }
    FileResult failed = result_;
    abandon();
    return failed;
}

void ReplacingFile::abandon() {
    if (handle_ >= 0) {
        files_.fclose(handle_);
        handle_ = -1;
    }
    if (!temporary_.empty()) {
        files_.ferase(temporary_);
        temporary_.clear();
    }
}

FileResult replaceFile(Files& files, std::string_view target, std::string_view bytes) {
    ReplacingFile file(files, target);
    if (FileResult opened = file.open(); !opened) return opened;
    file.write(bytes);
    return file.commit();
}

}  // namespace platform
