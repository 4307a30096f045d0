#include "designio/sayparse.h"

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

}  // namespace designio
