// A value of the language made from fuzz input: text, number, logical, date
// or NIL, as a form field or TRANSFORM may be handed one.
#pragma once

#include <cmath>
#include <cstring>

#include "fuzz/support.h"
#include "platform/strings.h"
#include "platform/value.h"

namespace fuzz {

inline platform::Value makeValue(Input& in) {
    switch (in.byte() % 6) {
    case 0: return platform::Value(std::string(in.piece()));
    case 1: {
        // Numbers as the language reads them, with 0 to 9 decimals shown.
        int decimals = in.byte() % 10;
        return platform::Value(platform::val(in.piece()), decimals);
    }
    case 2: {
        // Any finite number an expression can reach.
        double n = 0;
        std::string_view raw = in.piece();
        std::memcpy(&n, raw.data(), std::min(raw.size(), sizeof n));
        int decimals = in.byte() % 10;
        return platform::Value(std::isfinite(n) ? n : 0.0, decimals);
    }
    case 3: return platform::Value(bool(in.byte() & 1));
    case 4: {
        int year = in.byte() * 16 + in.byte() % 16;
        int month = in.byte() % 13;
        int day = in.byte() % 32;
        return platform::Value(platform::dateFromYmd(year, month, day));
    }
    default: return platform::Value();
    }
}

}  // namespace fuzz
