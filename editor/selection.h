// The selection: entities picked with the mouse (a Shift+drag, a Ctrl+click)
// or with Alt+A, kept by queue position from key to key, shown highlighted
// and named on the status line. The block operations act on it: F5 takes
// it, Del deletes it, Alt+C and Alt+X put it on the clipboard, Alt+L lines
// it up, Alt+PgUp and Alt+PgDn reorder it, Esc drops it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class Editor;
struct Pencil;

// How a selected or taken entity is drawn.
inline constexpr std::string_view kHighlight = "N/W";

class Selection {
public:
    bool empty() const { return positions_.empty(); }
    size_t size() const { return positions_.size(); }
    // Queue positions, ascending.
    const std::vector<size_t>& positions() const { return positions_; }
    bool contains(size_t pos) const;
    void set(std::vector<size_t> positions);
    // Adds `pos`, or takes it out when it is selected already.
    void toggle(size_t pos);
    void clear() { positions_.clear(); }

private:
    std::vector<size_t> positions_;
};

// "3 entities selected (Esc drops them)", for the status line.
std::string selectionNote(const Selection& selection);

// Acts on a key that works on the selection when there is one (F5, Del,
// Alt+C, Alt+X, Alt+L, Alt+PgUp, Alt+PgDn, Esc; an editingKey()); false when
// the selection is empty or `key` is none of them.
bool actOnSelection(Editor& ed, int key, Pencil& pencil);

// Alt+A, Ctrl+A: every entity that shows on the design selected.
void selectAll(Editor& ed);
// The entities wholly inside `block` (design cells) selected; the status
// line says so when there is none.
void selectInside(Editor& ed, int top, int left, int bottom, int right);

}  // namespace editor
