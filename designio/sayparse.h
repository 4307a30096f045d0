// Say text evaluation: the display text of a Say or Say/Get expression.
#pragma once

#include <string>
#include <string_view>

#include "platform/expr.h"

namespace designio {

// LPARSE: splits `cExpr` at every "+" (also one inside quotes), drops blank
// pieces, and evaluates each piece. `cResult` receives the joined string
// values of the pieces that evaluated to text. Returns true when every piece
// did; a piece that is no valid expression, names something unknown, fails
// to evaluate, gives another type or would make the text longer than the
// longest string makes it false and adds nothing.
bool lparse(std::string_view cExpr, std::string& cResult, const platform::ExprContext& context = {});

// A Say text that LPARSE gives back as `text`: every run between "+" signs
// in a delimiter it lacks (" ' or [ ]), each "+" as Chr(43) (LPARSE splits
// at every "+"), a run holding every delimiter split at its double quotes,
// which become Chr(34); the parts joined with " + ".
std::string quoteText(std::string_view text);

}  // namespace designio
