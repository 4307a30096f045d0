#include "platform/ini.h"

#include <algorithm>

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

namespace {

// A line of a file's text: its bytes from `begin` to `end`, the line end
// excluded. A 0x8D before a line feed joins the next line to this one.
struct RawLine {
    size_t begin = 0;
    size_t end = 0;
};

std::vector<RawLine> rawLines(std::string_view text) {
    std::vector<RawLine> lines;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' || (i > 0 && text[i - 1] == '\x8D')) continue;
        const size_t end = i > begin && text[i - 1] == '\r' ? i - 1 : i;
        lines.push_back({begin, end});
        begin = i + 1;
    }
    if (begin < text.size()) lines.push_back({begin, text.size()});
    return lines;
}

// The line as INILOAD reads it: tabs as four blanks, 0x8D LF as a blank.
std::string readLine(std::string_view raw) {
    std::string line;
    line.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\t') {
            line += "    ";
        } else if (c == '\x8D' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            line += ' ';
            ++i;
        } else {
            line += c;
        }
    }
    return line;
}

// The section's entry lines of `text`, in file order.
std::vector<RawLine> sectionLines(std::string_view text, std::string_view section) {
    const std::vector<RawLine> lines = rawLines(text);
    const std::string header = "[" + platform::upper(section) + "]";
    std::vector<RawLine> entries;
    size_t i = 0;
    const auto lineText = [&](const RawLine& raw) { return text.substr(raw.begin, raw.end - raw.begin); };
    while (i < lines.size() && !readLine(lineText(lines[i])).starts_with(header)) ++i;
    if (i == lines.size()) return entries;
    for (++i; i < lines.size(); ++i) {
        const std::string_view raw = lineText(lines[i]);
        if (isBlankOnly(raw)) continue;
        const std::string_view lead = raw.substr(std::min(raw.find_first_not_of(" \t"), raw.size()));
        if (lead.starts_with('[')) break;  // the next section
        if (raw.starts_with('#') && raw.find('[') != std::string_view::npos) break;
        entries.push_back(lines[i]);
    }
    return entries;
}

// Where an entry's key, value and comment lie in `line` (0-based; npos for
// no "=" or no "#"). An "=" after the first "#" is part of the comment.
struct Split {
    size_t equals = std::string_view::npos;
    size_t hash = std::string_view::npos;
};

Split split(std::string_view line) {
    Split s{line.find('='), line.find('#')};
    if (s.hash != std::string_view::npos && s.equals != std::string_view::npos && s.equals > s.hash)
        s.equals = std::string_view::npos;
    return s;
}

}  // namespace

IniStore iniparse(std::string_view text, std::string_view section) {
    IniStore store;
    for (const RawLine& raw : sectionLines(text, section)) {
        const std::string line = readLine(text.substr(raw.begin, raw.end - raw.begin));
        const Split s = split(line);
        const size_t e = s.equals == std::string::npos ? 0 : s.equals + 1;  // 1-based, 0 for none
        const size_t h = s.hash == std::string::npos ? 0 : s.hash + 1;
        store.keys.push_back(e > 1 ? part(line, 1, e - 1) : std::string());
        store.values.push_back(h == 0       ? part(line, e + 1, line.size())
                               : h <= e + 1 ? std::string()
                                            : part(line, e + 1, h - 1));
        store.comments.push_back(h == 0 ? std::string() : part(line, h + 1, line.size()));
    }
    return store;
}

Result<Ini> iniload(Files& files, std::string_view file, std::string_view section) {
    std::string name = iniFileName(file);
    if (!files.file(name)) return Ini();
    Result<std::string> read = files.readAll(name);
    if (!read) return read.failure();
    std::string& text = *read;
    if (!text.empty() && text.back() == '\x1A') text.pop_back();
    return Ini(iniparse(text, section));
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

bool iniValueStorable(std::string_view value) {
    return value.find_first_of(std::string_view("#\r\n\0\x1A", 5)) == std::string_view::npos;
}

bool inisave(Ini& ini, std::string_view key, std::string_view value) {
    if (!iniValueStorable(value)) return false;
    if (!ini) return true;
    std::string wanted = platform::alltrim(key);
    if (wanted.empty()) return true;  // comment lines have no key to set
    for (size_t i = 0; i < ini->keys.size(); ++i) {
        if (upperTrimmed(ini->keys[i]) != wanted) continue;
        std::string& stored = ini->values[i];
        if (platform::alltrim(stored) == platform::alltrim(value)) return true;
        size_t n = std::max(value.size(), stored.size());
        long pad = long(n) - long(value.size()) - 1;
        stored = " " + std::string(value) + platform::space(pad);
        if (std::find(ini->changed.begin(), ini->changed.end(), i) == ini->changed.end()) ini->changed.push_back(i);
        return true;
    }
    return true;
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

FileResult iniwrite(Files& files, const Ini& ini, std::string_view file, std::string_view section) {
    if (!ini || ini->changed.empty()) return {};
    const std::string name = iniFileName(file);
    if (!files.file(name)) return {};  // removed meanwhile: nothing to keep a value in
    const Result<std::string> read = files.readAll(name);
    if (!read) return read.failure();
    const std::string& text = *read;
    const bool marked = !text.empty() && text.back() == '\x1A';
    const std::string_view body = std::string_view(text).substr(0, text.size() - (marked ? 1 : 0));

    // Each changed value goes over the value of its key's first line.
    struct Change {
        size_t begin, end;
        std::string value;
    };
    std::vector<Change> changes;
    const std::vector<RawLine> lines = sectionLines(body, section);
    for (size_t i : ini->changed) {
        const std::string wanted = upperTrimmed(ini->keys[i]);
        for (const RawLine& raw : lines) {
            const std::string_view line = body.substr(raw.begin, raw.end - raw.begin);
            const Split s = split(line);
            if (s.equals == std::string_view::npos) continue;
            if (upperTrimmed(readLine(line.substr(0, s.equals))) != wanted) continue;
            const size_t from = raw.begin + s.equals + 1;
            const size_t to = s.hash == std::string_view::npos ? raw.end : raw.begin + s.hash;
            std::string value = platform::rtrim(ini->values[i]);
            if (value.size() < to - from) value += std::string(to - from - value.size(), ' ');
            changes.push_back({from, to, std::move(value)});
            break;
        }
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.begin > b.begin; });
    std::string updated = text;
    for (const Change& c : changes) updated.replace(c.begin, c.end - c.begin, c.value);
    if (updated == text) return {};
    return replaceFile(files, name, updated);
}

}  // namespace platform
