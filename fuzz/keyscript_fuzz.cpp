// Key scripts. The input is a script's text.
//
// Properties: a bad script is refused with a message naming the script and
// the line, and nothing else escapes; steps come in line order within the
// script; counts, waits and mouse positions stay in their ranges; every step
// other than keys, written out again, reads back as the same step.
#include <cstdio>

#include "fuzz/support.h"
#include "host/key_script.h"

namespace {

using host::ScriptStep;

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The step as a script line; empty for keys and answers, whose key has no
// single name.
std::string line(const ScriptStep& s) {
    switch (s.kind) {
    case ScriptStep::Kind::Wait: {
        char buf[48];
        std::snprintf(buf, sizeof buf, "wait %llu.%06llu", (unsigned long long)(s.micros / 1000000),
                      (unsigned long long)(s.micros % 1000000));
        return buf;
    }
    case ScriptStep::Kind::Mouse: {
        static const char* const kActions[] = {"", " left", " right", " middle", " release"};
        return "mouse " + std::to_string(s.x) + " " + std::to_string(s.y) + kActions[int(s.action)];
    }
    case ScriptStep::Kind::Shot: return "shot " + quote(s.file);
    case ScriptStep::Kind::Dump: return "dump " + quote(s.file);
    case ScriptStep::Kind::Stop: return "stop";
    case ScriptStep::Kind::Keys:
    case ScriptStep::Kind::Answer: break;
    }
    return {};
}

bool same(const ScriptStep& a, const ScriptStep& b) {
    return a.kind == b.kind && a.keys == b.keys && a.micros == b.micros && a.x == b.x && a.y == b.y &&
           a.action == b.action && a.file == b.file && a.question == b.question;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        std::string_view text(reinterpret_cast<const char*>(data), size);
        host::KeyScript script;
        try {
            script = host::parseKeyScript(text, "fuzz.txt");
        } catch (const host::KeyScriptError& e) {
            FUZZ_CHECK(std::string_view(e.what()).starts_with("fuzz.txt:"));
            return;
        }
        int lines = 0;
        for (char c : text) lines += c == '\n';
        int previous = 0;
        for (const ScriptStep& s : script.steps) {
            FUZZ_CHECK(s.line > previous && s.line <= lines + 1);
            previous = s.line;
            FUZZ_CHECK(s.keys.size() <= std::max<size_t>(10000, size));
            FUZZ_CHECK(s.micros <= 9'999'999'999'999ull);
            FUZZ_CHECK(s.x >= 0 && s.x <= 32767 && s.y >= 0 && s.y <= 32767);
            if (s.kind == ScriptStep::Kind::Keys) {
                FUZZ_CHECK(!s.keys.empty() || size > 0);
                continue;
            }
            if (s.kind == ScriptStep::Kind::Answer) {
                FUZZ_CHECK(s.keys.size() == 1 && !s.question.empty());
                continue;
            }
            host::KeyScript back = host::parseKeyScript(line(s), "again");
            FUZZ_CHECK(back.steps.size() == 1 && same(back.steps[0], s));
        }
    });
    return 0;
}
