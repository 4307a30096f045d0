#include "designio/sayparse.h"

#include <vector>

#include "platform/ini.h"
#include "platform/strings.h"

namespace designio {

bool lparse(std::string_view cExpr, std::string& cResult, const platform::ExprContext& context) {
    cResult.clear();
    bool ok = true;
    for (const std::string& part : platform::acar2arr(cExpr, "+")) {
        platform::Expression expression(part);
        if (expression.check(context) != platform::ExprCheck::Valid) {
            ok = false;
            continue;
        }
        platform::ExprResult result = expression.evaluate(context);
        // A text that would pass the longest string fails as the joined
        // expression would, with "string overflow".
        if (!result.ok || !result.value.isString() ||
            cResult.size() + result.value.string().size() > platform::kMaxStringLength) {
            ok = false;
            continue;
        }
        cResult += result.value.string();
    }
    return ok;
}

std::string quoteText(std::string_view text) {
    std::vector<std::string> parts;
    const auto literal = [&parts](std::string_view run) {
        if (run.empty()) return;
        if (run.find('"') == std::string_view::npos) {
            parts.push_back('"' + std::string(run) + '"');
        } else if (run.find('\'') == std::string_view::npos) {
            parts.push_back('\'' + std::string(run) + '\'');
        } else if (run.find_first_of("[]") == std::string_view::npos) {
            parts.push_back('[' + std::string(run) + ']');
        } else {
            size_t from = 0;
            for (size_t quote; (quote = run.find('"', from)) != std::string_view::npos; from = quote + 1) {
                if (quote > from) parts.push_back('"' + std::string(run.substr(from, quote - from)) + '"');
                parts.push_back("Chr(34)");
            }
            if (from < run.size()) parts.push_back('"' + std::string(run.substr(from)) + '"');
        }
    };
    size_t from = 0;
    for (size_t plus; (plus = text.find('+', from)) != std::string_view::npos; from = plus + 1) {
        literal(text.substr(from, plus - from));
        parts.push_back("Chr(43)");
    }
    literal(text.substr(from));
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : " + ") + part;
    return out;
}

}  // namespace designio
