/*
 * Reads single settings from the loaded configuration through inisearchText, each with its own
 * default, mostly trimmed and compared in capitals. It also writes back TABLE and DEFAULTFILE.
 * readHeader loads the CABFILE file and gives every line feed a carriage return before it, so the
 * header matches the CR LF code.
 */
#include "designio/config.h"

#include <algorithm>
#include <cmath>

#include "platform/strings.h"

namespace designio {

namespace {

bool yes(const platform::Ini& ini, std::string_view key) {
    // The default passed is "YES", so a key that the search does not find reads as yes. The value
    // is not trimmed, so " YES" is false.
    return platform::upper(platform::inisearchText(ini, key, "YES")) == "YES";
}

}  // namespace

std::string defaultFile(const platform::Ini& ini) {
    return platform::alltrim(platform::inisearchText(ini, kKeyDefaultFile, "noname"));
}

double timeScreenSaver(const platform::Ini& ini) {
    double seconds = platform::val(platform::inisearchText(ini, kKeyTimeScreenSaver, "60"));
    // Zero and negative values both become 0. So does a NaN, because the comparison is false for
    // it.
    return seconds > 0 ? seconds : 0;
}

bool allowSound(const platform::Ini& ini) { return yes(ini, kKeyAllowSound); }

long indentWidth(const platform::Ini& ini) {
    double n = platform::val(platform::inisearchText(ini, kKeyIndent, "3"));
    // !(n > 0) also catches NaN, not just 0 and negative values. Example: "2.7" floors to 2, and
    // "100000" is capped at kMaxIndent (65535).
    if (!(n > 0)) return 0;
    return long(std::min(std::floor(n), double(kMaxIndent)));
}

std::string cabFile(const platform::Ini& ini) { return platform::inisearchText(ini, kKeyCabFile, "cab.txt"); }

bool localGetList(const platform::Ini& ini) { return yes(ini, kKeyLocalGetList); }

bool utf8Code(const platform::Ini& ini) {
    // The value is trimmed and put in capitals, so " utf-8 " selects UTF-8.
    const std::string value = platform::upper(platform::alltrim(platform::inisearchText(ini, kKeyEncoding, "CP437")));
    return value == "UTF8" || value == "UTF-8";
}

bool lfLineEnds(const platform::Ini& ini) {
    return platform::upper(platform::alltrim(platform::inisearchText(ini, kKeyLineEnd, "CRLF"))) == "LF";
}

std::string functionNameSetting(const platform::Ini& ini) {
    return platform::alltrim(platform::inisearchText(ini, kKeyFunctionName, ""));
}

bool harbourProfile(const platform::Ini& ini) {
    return platform::upper(platform::alltrim(platform::inisearchText(ini, kKeyProfile, "CLIPPER"))) == "HARBOUR";
}

std::string tableSetting(const platform::Ini& ini) {
    return platform::alltrim(platform::inisearchText(ini, kKeyTable, ""));
}

void setTableSetting(platform::Ini& ini, std::string_view table) {
    // An Ini that tests false (nothing loaded) is left unchanged.
    if (!ini) return;
    bool present = false;
    // Keys are matched trimmed and in capitals, so " table " counts as present. keys, values and
    // comments are parallel, so one entry is added to each before inisave writes the value.
    for (const std::string& key : ini->keys) present = present || platform::upper(platform::alltrim(key)) == kKeyTable;
    if (!present) {
        ini->keys.emplace_back(kKeyTable);
        ini->values.emplace_back();
        ini->comments.emplace_back("the table whose fields F6 lists");
    }
    platform::inisave(ini, kKeyTable, table);
}

platform::Result<platform::Ini> loadConfig(platform::Files& files) {
    return platform::iniload(files, kIniFile, kIniSection);
}

platform::FileResult saveConfig(platform::Files& files, platform::Ini& ini, std::string_view fileName) {
    // A refused name returns before iniwrite, so the file on disk is not touched.
    if (!platform::inisave(ini, kKeyDefaultFile, fileName))
        return platform::FileResult::failure(platform::FileError::BadContent,
                                             "the design name cannot be kept in " + std::string(kKeyDefaultFile) +
                                                 ": it holds \"#\" or a control character");
    return platform::iniwrite(files, ini, kIniFile, kIniSection);
}

platform::Result<std::string> readHeader(platform::Files& files, const platform::Ini& ini) {
    std::string header;
    const std::string name = cabFile(ini);
    // A blank CABFILE name or a missing file gives an empty header rather than a failure.
    if (platform::alltrim(name).empty() || !files.file(name)) return header;
    platform::Result<std::string> read = files.readAll(name);
    if (!read) return read.failure();
    std::string& text = *read;
    // One trailing 0x1A byte is dropped before the line ends are changed.
    if (!text.empty() && text.back() == '\x1A') text.pop_back();
    // A line feed without a carriage return before it gets one.
    header.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc". The first LF gets a CR; the second already
        // has one.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) header += '\r';
        header += text[i];
    }
    return header;
}

}  // namespace designio
