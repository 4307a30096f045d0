// The expression evaluator. The input is an expression's text.
//
// Properties: an expression the type test calls valid evaluates without a
// syntax error; the check and the parse agree on syntax errors; no string
// result passes the language's longest string; evaluating twice gives the
// same result.
#include "fuzz/support.h"
#include "platform/expr.h"

namespace {

const platform::ExprContext& context() {
    static const platform::ExprContext c = [] {
        platform::ExprContext ctx;
        ctx.variables["CNAME"] = platform::Value("Velk");
        ctx.variables["NTOTAL"] = platform::Value(1234.5, 1);
        ctx.variables["LOK"] = platform::Value(true);
        ctx.variables["DSTART"] = platform::Value(platform::Date{2451545});
        ctx.variables["AITEMS"] = platform::Value(platform::Array{platform::Value("a"), platform::Value(2)});
        ctx.today = [] { return platform::Date{2451545}; };
        ctx.secondsSinceMidnight = [] { return 45296.78; };
        return ctx;
    }();
    return c;
}

void checkSizes(const platform::Value& v, int depth = 0) {
    FUZZ_CHECK(v.string().size() <= fuzz::kMaxString);
    if (depth < 4)
        for (const platform::Value& item : v.array()) checkSizes(item, depth + 1);
}

bool same(const platform::ExprResult& a, const platform::ExprResult& b) {
    if (a.ok != b.ok || a.error != b.error || a.value.typeLetter() != b.value.typeLetter()) return false;
    if (a.value.isArray()) return a.value.array().size() == b.value.array().size();
    if (a.value.isNumber()) {
        double x = a.value.number(), y = b.value.number();
        return x == y || (x != x && y != y);
    }
    return a.value == b.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        std::string_view text(reinterpret_cast<const char*>(data), size);
        platform::Expression expression(text);
        platform::ExprCheck check = expression.check(context());
        FUZZ_CHECK((check == platform::ExprCheck::SyntaxError) == !expression.syntaxOk());
        platform::ExprResult result = expression.evaluate(context());
        if (check == platform::ExprCheck::Valid) FUZZ_CHECK(!result.error.starts_with("syntax error"));
        if (result.ok) checkSizes(result.value);
        FUZZ_CHECK(same(result, expression.evaluate(context())));
        FUZZ_CHECK(same(result, platform::evaluateExpression(text, context())));
    });
    return 0;
}
