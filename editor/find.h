// Find: the pencil to the next entity whose text, name or picture holds a
// text, in screen order (row, then column, then queue position).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "designio/entity.h"

namespace editor {

class Editor;
struct Pencil;

// Whether the entity's Say text, name or picture holds `text`, in any case.
bool entityHolds(const designio::Entity& e, std::string_view text);

// The queue position of the next entity holding `text` after design cell
// (row, col) in screen order; an entity starting on that cell counts when
// its position comes after `after` (0: every one does). Wraps round to the
// first; nothing when no entity holds the text or the text is blank.
std::optional<size_t> findNext(const designio::EntityQueue& queue, std::string_view text, int row, int col,
                               size_t after);

// Alt+F: asks for the text (the last one offered), then puts the pencil on
// the start of the next entity holding it; the status line names the entity
// or says that none holds it. Esc asks nothing more.
void findEntity(Editor& ed, Pencil& pencil);

}  // namespace editor
