// F1 in the entity forms: what the field under the cursor holds, the values
// it takes and an example.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editor {

class Editor;

struct FieldHelp {
    std::string_view field;  // the form's name of the field ("nY1")
    std::string_view title;  // as the form's prompt names it
    std::string_view holds;  // what it holds
    std::string allowed;     // the values it takes
    std::string_view example;
};

// The help of the form field named `field`; nothing for a field without one.
std::optional<FieldHelp> fieldHelp(std::string_view field);

// Shows the help of `field` in a box until a key; puts the screen back.
// Nothing happens for a field without help.
void showFieldHelp(Editor& ed, std::string_view field);

}  // namespace editor
