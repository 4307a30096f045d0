// A run time over a modelled PC whose host types scripted keys, with a
// character grid as its screen.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

#include "host/host.h"
#include "pc/machine.h"
#include "platform/char_terminal.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "support/scripted_host.h"

namespace platform::testing {

// A key for the script: a key code, or text typed character by character.
using Keys = std::vector<std::variant<int, std::string_view>>;

struct Rig {
    test_support::ScriptedHost host;
    pc::Machine machine{host};
    Runtime rt{machine};
    CharTerminal grid{rt, 30, 80};

    Rig() { rt.screen().install(grid); }

    void script(const Keys& keys) {
        for (const auto& key : keys) {
            if (const int* code = std::get_if<int>(&key)) {
                host.keys.push_back(*keystrokeFromKeyCode(*code));
            } else {
                for (char c : std::get<std::string_view>(key)) host.keys.push_back(*keystrokeFromKeyCode(uint8_t(c)));
            }
        }
    }
    std::string row(int r, int col = 0, std::optional<int> length = std::nullopt) const {
        return grid.text(r, col, length);
    }
};

inline bool sameColours(CellColours a, CellColours b) { return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink; }

}  // namespace platform::testing
