#include "platform/ini.h"

#include "platform/replacing_file.h"
#include "platform/strings.h"

namespace platform {

namespace {

bool isBlankOnly(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string upperTrimmed(std::string_view s) { return platform::upper(platform::alltrim(s)); }

// Substring of `line` from 1-based position `from` to `to` inclusive.
std::string part(std::string_view line, size_t from, size_t to) {
    if (from < 1 || to < from || from > line.size()) return {};
    to = std::min(to, line.size());
    return std::string(line.substr(from - 1, to - from + 1));
}

}  // namespace

std::vector<std::string> acar2arr(std::string_view source, std::string_view delim) {
    std::vector<std::string> result;
    std::string_view rest = source;
    if (!delim.empty()) {
        for (size_t p = rest.find(delim); p != std::string_view::npos; p = rest.find(delim)) {
            std::string_view piece = rest.substr(0, p);
            if (!isBlankOnly(piece)) result.emplace_back(piece);
            rest = rest.substr(p + 1);
        }
    }
    if (!isBlankOnly(rest)) result.emplace_back(rest);
    return result;
}

std::string iniFileName(std::string_view name) {
    std::string out(name);
    if (out.find('.') == std::string::npos) out += ".Ini";
    return out;
}

IniStore iniparse(std::string_view text, std::string_view section) {
    std::string prepared;
    prepared.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\t') {
            prepared += "    ";
        } else if (c == '\r' && next == '\n') {
            prepared += '@';
            ++i;
        } else if (c == '\x8D' && next == '\n') {
            prepared += ' ';
            ++i;
        } else if (c == '\n') {
            prepared += '@';  // a line feed alone ends a line too
        } else {
            prepared += c;
        }
    }

    IniStore store;
    std::vector<std::string> lines = acar2arr(prepared, "@");
    std::string header = "[" + platform::upper(section) + "]";
    size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with(header)) ++i;
    if (i == lines.size()) return store;
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with('#') && line.find('[') != std::string::npos) break;
        size_t h = platform::at("#", line);
        size_t e = platform::at("=", line);
        // An "=" after the first "#" is part of the comment.
        if (h != 0 && e > h) e = 0;
        store.keys.push_back(e > 1 ? part(line, 1, e - 1) : std::string());
        store.values.push_back(h == 0 ? part(line, e + 1, line.size()) : h <= e + 1 ? std::string() : part(line, e + 1, h - 1));
        store.comments.push_back(h == 0 ? std::string() : part(line, h + 1, line.size()));
    }
    return store;
}

Ini iniload(Files& files, std::string_view file, std::string_view section) {
    std::string name = iniFileName(file);
    if (!files.file(name)) return std::nullopt;
    return iniparse(files.memoread(name), section);
}

Value inisearch(const Ini& ini, std::string_view key, Value fallback) {
    if (!ini) return fallback;
    std::string wanted = upperTrimmed(key);
    for (size_t i = 0; i < ini->keys.size(); ++i)
        if (upperTrimmed(ini->keys[i]) == wanted) return Value(platform::alltrim(ini->values[i]));
    return fallback;
}

std::string inisearchText(const Ini& ini, std::string_view key, std::string_view fallback) {
    Value v = inisearch(ini, key, Value(std::string(fallback)));
    return v.string();
}

void inisave(Ini& ini, std::string_view key, std::string_view value) {
    if (!ini) return;
    std::string wanted = platform::alltrim(key);
    for (size_t i = 0; i < ini->keys.size(); ++i) {
        if (upperTrimmed(ini->keys[i]) != wanted) continue;
        std::string& stored = ini->values[i];
        size_t n = std::max(value.size(), stored.size());
        long pad = long(n) - long(value.size()) - 1;
        stored = " " + std::string(value) + platform::space(pad);
        return;
    }
}

std::string initext(const IniStore& store, std::string_view section) {
    std::string text = "[" + std::string(section) + "]\r\n";
    for (size_t i = 0; i < store.keys.size(); ++i) {
        text += store.keys[i];
        text += '=';
        text += i < store.values.size() ? store.values[i] : std::string();
        text += '#';
        text += i < store.comments.size() ? store.comments[i] : std::string();
        text += "\r\n";
    }
    text += '\x1A';
    return text;
}

bool iniwrite(Files& files, const Ini& ini, std::string_view file, std::string_view section) {
    if (!ini) return true;
    return replaceFile(files, iniFileName(file), initext(*ini, section)).ok();
}

}  // namespace platform
