#include "platform/replacing_file.h"

namespace platform {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

ReplacingFile::ReplacingFile(Files& files, std::string_view target) : files_(files), target_(target) {}

ReplacingFile::~ReplacingFile() { abandon(); }

FileResult ReplacingFile::open() {
    if (target_.empty()) return result_ = FileResult::failure(FileError::NotFound, "no file name");
    handle_ = files_.freplace(target_);
    if (handle_ < 0) return result_ = files_.lastResult();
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
    result_ = files_.lastResult();
    if (result_) result_ = FileResult::failure(FileError::WriteFault);
}

FileResult ReplacingFile::commit() {
    if (handle_ < 0) return result_ ? FileResult::failure(FileError::Other, "not open") : result_;
    flush();
    if (!result_) {
        abandon();
        return result_;
    }
    const int handle = handle_;
    handle_ = -1;
    if (!files_.fcommit(handle)) result_ = files_.lastResult();
    return result_;
}

void ReplacingFile::abandon() {
    if (handle_ >= 0) {
        files_.fclose(handle_);  // drops the temporary file
        handle_ = -1;
    }
}

FileResult replaceFile(Files& files, std::string_view target, std::string_view bytes) {
    ReplacingFile file(files, target);
    if (FileResult opened = file.open(); !opened) return opened;
    file.write(bytes);
    return file.commit();
}

}  // namespace platform
