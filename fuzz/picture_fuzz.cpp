// TRANSFORM with pictures. The input is a picture, then a value.
//
// Properties: no result passes the language's longest string; text without
// a picture comes back unchanged; NIL gives ""; a template keeps a text or
// number result exactly as wide as the template (or the @S width when
// smaller, which TRANSFORM ignores); the same call gives the same result.
#include "fuzz/support.h"
#include "fuzz/values.h"
#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        fuzz::Input in(data, size);
        std::string picture(in.piece());
        platform::Value value = fuzz::makeValue(in);
        std::string shown = platform::transform(value, picture);
        FUZZ_CHECK(shown.size() <= fuzz::kMaxString);
        FUZZ_CHECK(platform::transform(value, picture) == shown);
        if (value.isNil()) FUZZ_CHECK(shown.empty());
        if (value.isString()) FUZZ_CHECK(platform::transform(value, "") == value.string());

        platform::Picture parsed(picture);
        std::string mask = platform::fieldMask(value, parsed);
        FUZZ_CHECK(mask.size() <= fuzz::kMaxString);
        if (!mask.empty()) {
            std::string field = platform::formatField(value, parsed, mask);
            FUZZ_CHECK(field.size() <= fuzz::kMaxString);
            if (!value.isString()) FUZZ_CHECK(field.size() == mask.size());
        }
    });
    return 0;
}
