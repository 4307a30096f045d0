/*
 * Parses key scripts into ScriptSteps line by line. parseKeyScript() drops a UTF-8 byte order
 * mark, cuts the text at LF, drops a trailing CR and hands each line to a fresh LineParser. The
 * parser splits the line into bare or double-quoted words, with # starting a comment, and turns
 * the first word, the verb, into one step after checking its argument count, ranges and names.
 * Every error is a KeyScriptError in the form "name:line: message". loadKeyScript() reads a whole
 * file in binary and parses it, using the path as the name.
 */
#include "host/key_script.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/cp437.h"
#include "host/host.h"
#include "host/keycodes.h"

namespace host {
namespace {

// Upper bounds for a key repeat count, a mouse coordinate and a wait; the 7-digit check in
// seconds() matches the last one.
constexpr int kMaxRepeat = 10000;
constexpr int kMaxMouse = 32767;
constexpr uint64_t kMaxWaitSeconds = 9'999'999;

// Remembers quoting, so that a quoted word can be refused where a bare name is needed; a bare ""
// gives a quoted word with empty text.
struct Word {
    std::string text;
    bool quoted = false;
};

class LineParser {
public:
    // Keeps the name by reference, so the parser must not outlive the string passed in.
    LineParser(const std::string& name, int line) : name_(name), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw KeyScriptError(name_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Splits a line into words, dropping a comment.
    std::vector<Word> split(std::string_view text) const {
        // A bare word also ends at a quote, so key"x" yields two words: key, then the quoted x.
        std::vector<Word> words;
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                words.push_back({quoted(text, i), true});
            } else {
                size_t start = i;
                while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#' && text[i] != '"') ++i;
                words.push_back({std::string(text.substr(start, i - start)), false});
            }
        }
        return words;
    }

    // Reads a quoted string starting at text[i] == '"'; leaves i after it.
    std::string quoted(std::string_view text, size_t& i) const {
        std::string out;
        for (++i; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                ++i;
                // After the closing quote only the line end, a blank or a comment may follow; "a"b
                // fails.
                if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#')
                    fail("blank expected after the closing quote");
                return out;
            }
            if (c == '\\') {
                // A backslash at the line end leaves the loop and is reported as a missing closing
                // quote.
                if (++i == text.size()) break;
                if (text[i] != '"' && text[i] != '\\')
                    fail(std::string("unknown escape \\") + text[i] + " (only \\\" and \\\\)");
                c = text[i];
            }
            out += c;
        }
        fail("missing closing quote");
    }

    // A whole number in [low, high].
    int number(const Word& w, int low, int high, const char* what) const {
        // Nine digits at most keeps value * 10 within int; signs and blanks are refused, while
        // leading zeros pass ("007" is 7).
        if (w.quoted || w.text.empty() || w.text.size() > 9) fail(std::string("bad ") + what + " '" + w.text + "'");
        int value = 0;
        for (char c : w.text) {
            if (c < '0' || c > '9') fail(std::string("bad ") + what + " '" + w.text + "'");
            value = value * 10 + (c - '0');
        }
        if (value < low || value > high)
            fail(std::string(what) + " " + w.text + " out of range " + std::to_string(low) + ".." +
                 std::to_string(high));
        return value;
    }

    // Seconds with an optional decimal part, as microseconds (extra
    // decimals beyond the sixth are dropped).
    uint64_t seconds(const Word& w) const {
        // Example: "1.5" gives 1,000,000 + 500,000 µs; ".25" gives 250,000; "0.1234567" keeps six
        // decimals, 123,456; "." alone and "1.2.3" fail.
        const std::string& t = w.text;
        size_t dot = t.find('.');
        std::string whole = t.substr(0, dot);
        std::string frac = dot == std::string::npos ? "" : t.substr(dot + 1);
        bool digits = !w.quoted && (!whole.empty() || !frac.empty());
        for (char c : whole + frac) digits = digits && c >= '0' && c <= '9';
        if (!digits) fail("bad number of seconds '" + t + "'");
        size_t lead = whole.find_first_not_of('0');
        whole = lead == std::string::npos ? "" : whole.substr(lead);
        // Leading zeros are gone, so more than 7 digits is over the limit; the size check also
        // comes before stoull, which would throw on a huge number.
        if (whole.size() > 7 || (whole.empty() ? 0 : std::stoull(whole)) > kMaxWaitSeconds)
            fail("wait " + t + " is too long (at most " + std::to_string(kMaxWaitSeconds) + " seconds)");
        uint64_t micros = (whole.empty() ? 0 : std::stoull(whole)) * 1'000'000;
        // Pads or cuts the decimals to exactly six digits; no decimals give 0.
        frac.resize(6, '0');
        return micros + std::stoull(frac);
    }

    // The counts include the verb; words[high] is the first word too many.
    void arity(const std::vector<Word>& words, size_t low, size_t high) const {
        const std::string& step = words[0].text;
        if (words.size() < low) fail(step + ": missing argument");
        if (words.size() > high) fail(step + ": unexpected '" + words[high].text + "'");
    }

    ScriptStep step(const std::vector<Word>& words) const {
        ScriptStep s;
        s.line = line_;
        const std::string& verb = words[0].text;
        // A quoted verb is refused even when it spells a step.
        if (words[0].quoted) fail("unknown step \"" + verb + "\"");
        if (verb == "key") {
            arity(words, 2, 3);
            auto word = keystrokeForName(words[1].text);
            if (!word || words[1].quoted) fail("unknown key name '" + words[1].text + "'");
            int count = words.size() == 3 ? number(words[2], 1, kMaxRepeat, "count") : 1;
            s.kind = ScriptStep::Kind::Keys;
            // "key NAME 3" stores three copies of the same keystroke.
            s.keys.assign(size_t(count), *word);
        } else if (verb == "text") {
            arity(words, 2, 2);
            if (!words[1].quoted) fail("text: the characters go in double quotes");
            // Each character goes UTF-8 to Unicode to a code page 437 byte to a keystroke; an
            // empty "" gives a Keys step with no keys, which runScript passes over.
            auto chars = decodeUtf8(words[1].text);
            if (!chars) fail("text: not valid UTF-8");
            s.kind = ScriptStep::Kind::Keys;
            for (char32_t c : *chars) {
                auto byte = unicodeToCp437(c);
                auto word = byte ? keystrokeForChar(*byte) : std::nullopt;
                if (!word) {
                    std::string shown;
                    appendUtf8(shown, c);
                    fail("text: cannot type '" + shown + "'");
                }
                s.keys.push_back(*word);
            }
        } else if (verb == "wait") {
            arity(words, 2, 2);
            s.kind = ScriptStep::Kind::Wait;
            s.micros = seconds(words[1]);
        } else if (verb == "mouse") {
            arity(words, 3, 4);
            s.kind = ScriptStep::Kind::Mouse;
            s.x = number(words[1], 0, kMaxMouse, "x");
            s.y = number(words[2], 0, kMaxMouse, "y");
            if (words.size() == 4) {
                const std::string& b = words[3].text;
                if (b == "left")
                    s.action = MouseAction::PressLeft;
                else if (b == "right")
                    s.action = MouseAction::PressRight;
                else if (b == "middle")
                    s.action = MouseAction::PressMiddle;
                else if (b == "release")
                    s.action = MouseAction::Release;
                else
                    fail("unknown mouse button '" + b + "' (left, right, middle or release)");
            }
        } else if (verb == "hold") {
            arity(words, 2, 2);
            s.kind = ScriptStep::Kind::Hold;
            const std::string& keys = words[1].text;
            if (keys != "none") {
                // Split on '+': "shift+ctrl" gives 0x06; the loop runs up to the end inclusive, so
                // a trailing '+' or an empty word yields an empty key and fails.
                for (size_t at = 0; at <= keys.size();) {
                    const size_t plus = std::min(keys.find('+', at), keys.size());
                    const std::string key = keys.substr(at, plus - at);
                    if (key == "shift")
                        s.held |= kShiftHeld;
                    else if (key == "ctrl")
                        s.held |= kCtrlHeld;
                    else if (key == "alt")
                        s.held |= kAltHeld;
                    else
                        fail("unknown key to hold '" + key + "' (shift, ctrl, alt or none)");
                    at = plus + 1;
                }
            }
        } else if (verb == "answer") {
            arity(words, 3, 3);
            if (!words[1].quoted || words[1].text.empty()) fail("answer: the question's text goes in double quotes");
            auto word = keystrokeForName(words[2].text);
            if (!word || words[2].quoted) fail("unknown key name '" + words[2].text + "'");
            // The question is stored as code page 437 bytes, because the host compares it with the
            // code page 437 text of what is waiting.
            auto chars = decodeUtf8(words[1].text);
            if (!chars) fail("answer: not valid UTF-8");
            for (char32_t c : *chars) {
                auto byte = unicodeToCp437(c);
                if (!byte) fail("answer: a question cannot hold that character");
                s.question += char(*byte);
            }
            s.kind = ScriptStep::Kind::Answer;
            // The answer's key is the step's only keystroke; runScript sends keys.front().
            s.keys.push_back(*word);
        } else if (verb == "stop") {
            arity(words, 1, 1);
            s.kind = ScriptStep::Kind::Stop;
        } else if (verb == "shot" || verb == "dump") {
            arity(words, 2, 2);
            // An empty name can only come from a quoted "".
            if (words[1].text.empty()) fail(verb + ": missing file name");
            s.kind = verb == "shot" ? ScriptStep::Kind::Shot : ScriptStep::Kind::Dump;
            s.file = words[1].text;
        } else {
            fail("unknown step '" + verb + "'");
        }
        return s;
    }

private:
    const std::string& name_;
    int line_;
};

}  // namespace

KeyScript parseKeyScript(std::string_view text, const std::string& name) {
    KeyScript script;
    script.name = name;
    // Only one mark, at the very start, is dropped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        ++line;
        size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        // A last line without LF is taken whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        LineParser parser(name, line);
        std::vector<Word> words = parser.split(row);
        // Blank and comment-only lines add no step but still count for line numbers in errors.
        if (words.empty()) continue;
        // stop must be the last step.
        if (!script.steps.empty() && script.steps.back().kind == ScriptStep::Kind::Stop)
            parser.fail("no step may follow stop");
        script.steps.push_back(parser.step(words));
    }
    return script;
}

KeyScript loadKeyScript(const std::string& path) {
    std::error_code ec;
    // A directory is refused first with its own message; the error_code keeps is_directory from
    // throwing.
    if (std::filesystem::is_directory(path, ec)) throw KeyScriptError(path + ": cannot be read (a directory)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KeyScriptError(path + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    // A failure while reading is reported without a reason.
    if (in.bad()) throw KeyScriptError(path + ": cannot be read");
    return parseKeyScript(text.str(), path);
}

}  // namespace host
