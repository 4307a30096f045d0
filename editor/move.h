// Taking entities and moving them live: F3 takes the entity under the
// pencil, F4 a copy of it, F5 a block; a drag with the mouse moves one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/geometry.h"

namespace editor {

class Editor;
struct Pencil;

// Entities taken out of the queue's order of things: moved as one by an
// offset from where they were, shown highlighted, then dropped (one change
// in the history), copied, deleted, or put back.
class Grab {
public:
    Grab(Editor& ed, std::vector<size_t> positions);
    // Entities just put into the queue at `positions`: `before` is the queue
    // without them, which cancel() puts back and drop() records from.
    Grab(Editor& ed, std::vector<size_t> positions, designio::EntityQueue before);

    // Moves the taken entities to `wanted` from where they were, as far as
    // the design area allows; gives the offset applied.
    Offset moveTo(Offset wanted);
    // F4: leaves the entities where they were taken from (or, when copies
    // are carried already, the copies where they are now) and takes copies
    // at the current offset, each right after the entity it copies; a copied
    // Say/Get gets a name of its own. Nothing when the copies would lie on
    // the last ones placed.
    void copy();
    // Whether the carried copies lie on the entities they copy.
    bool onPlaced() const { return copied_ && offset_ == placed_; }
    // Removes the taken entities.
    void remove();
    // Everything as it was when taken.
    void cancel();
    // The change recorded in the history as `what`.
    void drop(const std::string& what);
    // The design redrawn with the taken entities highlighted.
    void show();

    size_t count() const { return positions_.size(); }
    // Where the taken entities are in the queue now (none once removed or
    // put back).
    const std::vector<size_t>& positions() const { return positions_; }
    // Whether cancel() put everything back.
    bool cancelled() const { return cancelled_; }
    // Lines the taken entities up as they are now (geometry.h's aligned()).
    void align(Alignment how);
    // The taken entities as they are now, in queue order.
    std::vector<designio::Entity> entities() const;
    bool copied() const { return copied_; }
    // The first taken entity as it was.
    const designio::Entity& first() const { return originals_.front(); }
    Offset offset() const { return offset_; }

private:
    Editor& ed_;
    designio::EntityQueue before_;
    std::vector<size_t> positions_;
    std::vector<designio::Entity> originals_;
    Offset offset_;
    Offset placed_;  // where the last copies (or the originals) lie
    bool copied_ = false;
    bool cancelled_ = false;
};

// The Align menu; nothing after Esc.
std::optional<Alignment> chooseAlignment(Editor& ed);

// Moves a taken block with the pencil keys until Enter drops it, Esc puts
// it back or Del deletes it; in it F4 copies, Alt+C (Ctrl+C) copies it to the
// clipboard, Alt+X (Ctrl+X) cuts it and Alt+L lines it up from a menu.
void carryBlock(Editor& ed, Pencil& pencil, Grab& grab);

// F3 (copy false) and F4 (copy true): the topmost entity under the pencil,
// moved with the pencil keys until Enter or Esc.
void takeEntity(Editor& ed, Pencil& pencil, bool copy);
// F5: marks a block from the pencil, takes what is inside on the second F5
// and carries it (carryBlock); the status line says when nothing is inside.
void markBlock(Editor& ed, Pencil& pencil);
// Paste: `pasted` put into the queue before its last Read (at the end when
// there is none), their top left corner at the pencil, a Say/Get whose name
// the design has renamed as F4 names a copy; then carried as F4 carries a
// copy until Enter drops them (one change) or Esc takes them out again.
void placeEntities(Editor& ed, Pencil& pencil, std::vector<designio::Entity> pasted);
// The queue position of the topmost entity under the pencil; none, with the
// status line saying so, when the cell is empty.
std::optional<size_t> entityUnderPencil(Editor& ed, const Pencil& pencil);
// Del: the topmost entity under the pencil, after a question.
void deleteEntity(Editor& ed, const Pencil& pencil);

// The rubber band of a block or a drag: a single frame from one screen cell
// to the other, drawn over the design's empty cells; where an entity shows
// on its edge (its text, line or frame), the entity stays readable.
void drawBand(Editor& ed, const Pencil& from, const Pencil& to);

// "3 entities", "1 entity".
std::string entities(size_t n);

}  // namespace editor
