// The INI store: load, search, save, write, reload. The input is the file's
// text; its last bytes also make the value that is saved.
//
// Properties: the application's settings stay in their ranges; a key is
// found whatever its case; a saved value is found again
// trimmed and never shortens the stored one; a value holding "#" is refused;
// a write without a change leaves every byte; the written file loads back
// with the same keys and values; a second write changes nothing.
#include <cmath>

#include "designio/config.h"
#include "fuzz/support.h"
#include "platform/ini.h"
#include "platform/strings.h"

namespace {

struct Fixture {
    Fixture() : dir("ini"), dos(dir.path()), files(dos) {}
    fuzz::RamDir dir;
    pc::Dos dos;
    platform::Files files;
};

// A value as a user would save it: none of the bytes the file format uses.
std::string savable(std::string_view raw) {
    std::string v;
    for (char c : raw)
        if (c != '#' && c != '\0' && c != '\t' && c != '\r' && c != '\n' && c != '\x8D' && c != '\x1A') v += c;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    fuzz::guard([&] {
        std::string_view text(reinterpret_cast<const char*>(data), size);
        f.dir.put("velksd.ini", text);
        platform::Result<platform::Ini> loaded = platform::iniload(f.files, "velksd.ini", "VELKSD");
        FUZZ_CHECK(loaded && *loaded);
        platform::Ini& ini = *loaded;
        const platform::Result<platform::Ini> config = designio::loadConfig(f.files);
        FUZZ_CHECK(config && *config == ini);
        const long indent = designio::indentWidth(ini);
        FUZZ_CHECK(indent >= 0 && indent <= designio::kMaxIndent);
        FUZZ_CHECK(std::isfinite(designio::timeScreenSaver(ini)));
        // A tab reads as four blanks; "noname" when absent.
        FUZZ_CHECK(designio::defaultFile(ini).size() <= std::max<size_t>(4 * size, 6));
        const size_t entries = ini->keys.size();
        FUZZ_CHECK(ini->values.size() == entries && ini->comments.size() == entries);

        for (const std::string& key : ini->keys) {
            platform::Value found = platform::inisearch(ini, key, platform::Value(-1));
            FUZZ_CHECK(found.isString());
            FUZZ_CHECK(platform::inisearch(ini, platform::lower(key)) == found);
            FUZZ_CHECK(platform::inisearch(ini, " " + platform::upper(key) + " ") == found);
        }

        const size_t i = entries > 0 ? size_t(data[0]) % entries : 0;
        const std::string key = entries > 0 ? platform::upper(platform::alltrim(ini->keys[i])) : std::string();
        if (!key.empty()) {
            const std::string value = savable(text.substr(size - std::min<size_t>(size, 12)));
            // The entry saved is the first one with that key.
            size_t first = 0;
            while (platform::upper(platform::alltrim(ini->keys[first])) != key) ++first;
            const size_t old = ini->values[first].size();
            platform::inisave(ini, key, value);
            FUZZ_CHECK(ini->keys.size() == entries);
            FUZZ_CHECK(ini->values[first].size() >= old);
            FUZZ_CHECK(platform::inisearch(ini, key) == platform::Value(platform::alltrim(value)));
        }

        FUZZ_CHECK(!platform::inisave(ini, "ANY", "a#b"));
        FUZZ_CHECK(platform::iniwrite(f.files, ini, "velksd.ini", "VELKSD"));
        const std::string written = f.dir.get("velksd.ini");
        if (ini->changed.empty()) FUZZ_CHECK(written == text);
        const platform::Result<platform::Ini> reread = platform::iniload(f.files, "velksd.ini", "VELKSD");
        FUZZ_CHECK(reread && *reread);
        const platform::Ini& back = *reread;
        FUZZ_CHECK(back->keys == ini->keys);
        for (const std::string& key : ini->keys)
            FUZZ_CHECK(platform::inisearch(back, key) == platform::inisearch(ini, key));
        FUZZ_CHECK(platform::iniwrite(f.files, back, "velksd.ini", "VELKSD"));
        FUZZ_CHECK(f.dir.get("velksd.ini") == written);
    });
    return 0;
}
