#include "platform/files.h"

#include <new>
#include <string>

#include "platform/replacing_file.h"

namespace platform {

int Files::fcreate(std::string_view name, int attributes) {
    int handle = dos_.create(name, uint8_t(attributes));
    note();
    return handle;
}

int Files::fopen(std::string_view name, int mode) {
    int handle = dos_.open(name, uint8_t(mode));
    note();
    return handle;
}

long Files::fread(int handle, std::string& buffer, long bytes) {
    buffer.assign(size_t(bytes > 0 ? bytes : 0), '\0');
    long got = bytes > 0 ? dos_.read(handle, buffer.data(), buffer.size()) : 0;
    note();
    buffer.resize(size_t(got > 0 ? got : 0));
    return got > 0 ? got : 0;
}

long Files::fwrite(int handle, std::string_view data, std::optional<long> bytes) {
    size_t count = data.size();
    if (bytes && *bytes >= 0 && size_t(*bytes) < count) count = size_t(*bytes);
    long done = dos_.write(handle, data.data(), count);
    note();
    if (done >= 0 && size_t(done) < count && error_ == 0) error_ = pc::kDosWriteFault;  // disk full
    return done > 0 ? done : 0;
}

long Files::fseek(int handle, long offset, int origin) {
    long position = dos_.seek(handle, offset, pc::DosSeek(origin >= 0 && origin <= 2 ? origin : 0));
    note();
    return position;
}

bool Files::fclose(int handle) {
    bool ok = dos_.close(handle);
    note();
    return ok;
}

int Files::ferase(std::string_view name) {
    bool ok = dos_.remove(name);
    note();
    return ok ? 0 : -1;
}

int Files::frename(std::string_view from, std::string_view to) {
    bool ok = dos_.rename(from, to);
    note();
    return ok ? 0 : -1;
}

int Files::freplace(std::string_view name) {
    int handle = dos_.replace(name);
    note();
    return handle;
}

bool Files::fcommit(int handle) {
    bool ok = dos_.commit(handle);
    note();
    return ok;
}

int Files::fcreateBeside(std::string_view beside, std::string& path) {
    size_t cut = beside.find_last_of("\\/:");
    std::string_view dir = cut == std::string_view::npos ? std::string_view{} : beside.substr(0, cut + 1);
    int handle = dos_.createUnique(dir, path);
    note();
    return handle;
}

bool Files::file(std::string_view name) {
    bool found = dos_.exists(name);
    note();
    return found;
}

std::string Files::memoread(std::string_view name) {
    std::string text;
    int handle = dos_.open(name, pc::kDosRead | pc::kDosDenyNone);
    note();
    if (handle < 0) return text;
    fread(handle, text, kMemoReadLimit);
    dos_.close(handle);
    if (!text.empty() && text.back() == '\x1A') text.pop_back();
    return text;
}

Result<std::string> Files::readAll(std::string_view name) {
    std::string text;
    const int handle = fopen(name, kFoRead | kFoDenyNone);
    if (handle < 0) return lastResult();
    FileResult result;
    try {
        constexpr long kChunk = 1 << 20;
        std::string chunk;
        for (;;) {
            const long got = fread(handle, chunk, kChunk);
            if (error_ != 0) {
                result = lastResult();
                if (result) result = FileResult::failure(FileError::ReadFault);
                break;
            }
            text += chunk;
            if (got < kChunk) break;
        }
    } catch (const std::bad_alloc&) {
        result = FileResult::failure(FileError::TooLarge, "more than the memory can hold");
    }
    dos_.close(handle);
    if (!result) return result;
    return text;
}

bool Files::memowrit(std::string_view name, std::string_view text) {
    // Through the replacing writer, so a failed write keeps the old file.
    std::string bytes(text);
    bytes += '\x1A';
    return replaceFile(*this, name, bytes).ok();
}

}  // namespace platform
