// The clipboard: entities cut or copied as text design lines, pasted back
// into this design or another, and read from or written to a text editor.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "designio/entity.h"

namespace editor {

class Editor;
struct Pencil;

// The text the clipboard gets for `entities`: a text design of them, its
// first line and one line each.
std::string clipboardText(const std::vector<designio::Entity>& entities);

// The entities of a clipboard text: a text design, or its record lines
// alone (the first line may be left out); or why it is none ("the clipboard
// is empty", "2:1: error: ...").
std::variant<std::vector<designio::Entity>, std::string> clipboardEntities(std::string_view text);

// `entities` written to the clipboard, the status line's note saying so
// ("Copied to the clipboard: 3 entities"); false, after a message, when the
// clipboard could not be written.
bool putOnClipboard(Editor& ed, const std::vector<designio::Entity>& entities, bool cut);

// Alt+C, Ctrl+C (copy) and Alt+X, Ctrl+X (cut): the topmost entity under the
// pencil to the clipboard; a cut takes it out of the design as one change,
// only once the clipboard holds it.
void copyToClipboard(Editor& ed, const Pencil& pencil, bool cut);

// Alt+V, Ctrl+V: the clipboard's entities placed at the pencil as F4 places
// a copy; text that is no design lines is refused with a message.
void pasteFromClipboard(Editor& ed, Pencil& pencil);

}  // namespace editor
