// F1: a window listing every key and mouse action of the editor.
#pragma once

#include <span>
#include <string_view>

namespace editor {

class Editor;

struct HelpLine {
    std::string_view screen;  // where the key works, as the README's key table names it
    std::string_view tag;     // shown before the keys in the window: "mouse: click"
    std::string_view keys;
    std::string_view what;
};

// The lines of the help window, in order.
std::span<const HelpLine> helpLines();

// Shows the help window until Esc (or F1, or Enter); puts the screen back.
void showHelp(Editor& ed);

}  // namespace editor
