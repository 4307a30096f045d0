// Parameterised test names made from a case's input: letters and digits are
// kept, every run of other characters becomes one underscore.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string paramName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            if (gap && !name.empty()) name += '_';
            name += char(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? std::string("Empty") : name;
}

}  // namespace test_support
