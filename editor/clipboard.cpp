#include "editor/clipboard.h"

#include "designio/design_text.h"
#include "designio/designfile.h"
#include "designio/footprint.h"
#include "designio/sayparse.h"
#include "editor/change.h"
#include "editor/editor.h"
#include "editor/geometry.h"
#include "editor/move.h"
#include "editor/undo.h"
#include "host/host.h"
#include "pc/machine.h"
#include "platform/runtime.h"

namespace editor {

std::string clipboardText(const std::vector<designio::Entity>& entities) {
    designio::DesignRecords records;
    for (const designio::Entity& e : entities) records.records += designio::encodeRecord(e);
    return designio::textDesign(records);
}

std::variant<std::vector<designio::Entity>, std::string> clipboardEntities(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::string("the clipboard is empty");
    std::string design(text);
    const bool headed = design.rfind(designio::kTextDesignFirstLine, 0) == 0;
    if (!headed) design = std::string(designio::kTextDesignFirstLine) + "\n" + design;
    designio::DesignRecords records;
    if (const auto error = designio::parseTextDesign(design, records)) {
        designio::TextDesignError shown = *error;
        if (!headed && shown.line > 1) --shown.line;  // the line of the clipboard's text
        return "no design lines: " + shown.text();
    }
    if (records.count() == 0) return std::string("no entities in the design lines");
    std::vector<designio::Entity> out;
    std::string parsed;
    for (size_t i = 0; i < records.count(); ++i) {
        designio::Entity e = designio::decodeRecord(records.record(i));
        const bool corners = designio::usesCorners(e.nKind);
        if ((corners || designio::usesStart(e.nKind)) &&
            (!designio::insideDesign(e.nY1, e.nX1) || (corners && !designio::insideDesign(e.nY2, e.nX2)))) {
            const size_t line = records.lines.empty() ? i + 1 : records.lines[i] - (headed ? 0 : 1);
            return "line " + std::to_string(line) + " places an entity outside the design area";
        }
        designio::lparse(e.cText(), parsed);
        e.setField(designio::Entity::kParsed, parsed);
        out.push_back(std::move(e));
    }
    return out;
}

void copyToClipboard(Editor& ed, const Pencil& pencil, bool cut) {
    const std::optional<size_t> hit = entityUnderPencil(ed, pencil);
    if (!hit) return;
    const designio::Entity e = ed.state.aQueue.at(*hit);
    if (!putOnClipboard(ed, {e}, cut) || !cut) return;
    change(
        ed, [&] { ed.state.aQueue.remove(*hit); }, "cut of " + describe(e));
}

bool putOnClipboard(Editor& ed, const std::vector<designio::Entity>& entities, bool cut) {
    if (!ed.rt().machine().host().setClipboard(clipboardText(entities))) {
        ed.SHOWMSG("The clipboard could not be written", cut ? "Cut" : "Copy");
        return false;
    }
    const std::string what = entities.size() == 1 ? describe(entities.front()) : editor::entities(entities.size());
    ed.note(std::string(cut ? "Cut to the clipboard: " : "Copied to the clipboard: ") + what);
    return true;
}

void pasteFromClipboard(Editor& ed, Pencil& pencil) {
    const auto got = clipboardEntities(ed.rt().machine().host().clipboard());
    if (const std::string* why = std::get_if<std::string>(&got)) {
        ed.SHOWMSG(("Nothing to paste: " + *why).substr(0, 75), "Paste");
        return;
    }
    placeEntities(ed, pencil, std::get<std::vector<designio::Entity>>(got));
}

}  // namespace editor
