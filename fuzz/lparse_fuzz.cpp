// LPARSE, the evaluation of a Say text. The input is the text.
//
// Properties: the display text never passes the language's longest string;
// a text of one piece gives what the evaluator gives; the same text gives
// the same display text every time (with the clock held still, so Time()
// and Date() give one value).
#include "designio/sayparse.h"
#include "fuzz/support.h"

namespace {

const platform::ExprContext& context() {
    static const platform::ExprContext c = [] {
        platform::ExprContext ctx;
        ctx.today = [] { return platform::Date{2451545}; };
        ctx.secondsSinceMidnight = [] { return 45296.78; };
        return ctx;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        std::string_view text(reinterpret_cast<const char*>(data), size);
        std::string shown;
        bool ok = designio::lparse(text, shown, context());
        FUZZ_CHECK(shown.size() <= fuzz::kMaxString);
        std::string again;
        FUZZ_CHECK(designio::lparse(text, again, context()) == ok && again == shown);
        if (text.find('+') == std::string_view::npos && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            platform::ExprResult r = platform::evaluateExpression(text, context());
            bool valid = platform::checkExpression(text) == platform::ExprCheck::Valid;
            FUZZ_CHECK(ok == (valid && r.ok && r.value.isString()));
            if (ok) FUZZ_CHECK(shown == r.value.string());
        }
    });
    return 0;
}
