#include "editor/forms.h"

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "designio/check.h"
#include "designio/entity.h"
#include "designio/footprint.h"
#include "designio/sayparse.h"
#include "designio/table_binding.h"
#include "editor/colour_picker.h"
#include "editor/editor.h"
#include "editor/field_help.h"
#include "editor/mouse.h"
#include "editor/table_fields.h"
#include "editor/saved_area.h"
#include "editor/undo.h"
#include "library/widgets.h"
#include "platform/achoice.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {
namespace {

using platform::Get;
using platform::GetList;
using platform::Value;

constexpr std::string_view kFormColour = "GR+/B";
constexpr std::string_view kWindowColour = "W+/B";
constexpr std::string_view kMenuColour = "N/BG";
constexpr int kShowCursor = 1;
constexpr std::string_view kAddQuestion = "Do you want to add the new entity? (Y/N)";
constexpr std::string_view kAddTitle = "Add Entity";
constexpr std::string_view kChangeTitle = "Change Entity";
constexpr std::string_view kFormHelp = "Enter, Down: next  Up: previous  F1: help  F2: colors  Esc: leave";
// The longest typed text the quoting question shows whole.
constexpr size_t kQuotedLongest = 40;

// A form's window: rows 10 to `bottom`, columns 10 to 70.
struct Window {
    int bottom;
    std::string_view title;
};
constexpr int kFormTop = 10, kFormLeft = 10, kFormRight = 70;

// Not the empty string and not only blanks.
bool notEmpty(std::string_view s) { return s.find_first_not_of(' ') != std::string_view::npos; }

// A prompt in the current colour at (row, col) and its field one blank
// column after the prompt's last character.
void field(Editor& ed, GetList& list, int row, int col, std::string_view prompt, platform::GetVar var, std::string name,
           std::string_view picture, platform::GetCheck valid = {}, platform::GetCheck when = {}) {
    ed.screen().say(row, col, prompt);
    platform::addGet(ed.rt(), list, row, col + int(prompt.size()) + 1, std::move(var), std::move(name), picture,
                     std::move(valid), std::move(when));
}

// VALID: RANGECHECK between `low` (read when the field is left) and `high`.
platform::GetCheck range(Editor& ed, const int& low, int high) {
    return [&ed, &low, high](Get& get) { return platform::rangecheck(ed.rt(), get, Value(low), Value(high)); };
}
platform::GetCheck range(Editor& ed, int high) {
    return [&ed, high](Get& get) { return platform::rangecheck(ed.rt(), get, Value(0), Value(high)); };
}
// VALID: the field holds no byte that would put a line of its own into the
// generated code (CR, LF, NUL, 0x1A).
platform::GetCheck plain(const std::string& text) {
    return [&text](Get&) { return designio::lineBreakerProblem(text).empty(); };
}
// VALID of a colour field: the check's colour rule; a string it objects to
// is refused with the reason.
platform::GetCheck colourRule(Editor& ed, const std::string& colour) {
    return [&ed, &colour](Get&) {
        const std::string problem = designio::colourRuleProblem(colour);
        if (problem.empty()) return true;
        ed.SHOWMSG("Not a colour: " + problem, "Color");
        return false;
    };
}

// The keys every form adds to the fields' own: F1 the help of the field,
// F2 in a colour field the colour picker.
platform::FormKeys formKeys(Editor& ed) {
    return [&ed](Get& get, int key) {
        if (key == platform::kF1) {
            showFieldHelp(ed, get.name());
            return true;
        }
        if (key != platform::kF2 || get.name() != "cColor") return false;
        const std::optional<std::string> chosen = pickColour(ed, get.buffer());
        if (!chosen) return true;
        if (chosen->size() > designio::kColorWidth) {
            ed.SHOWMSG("The colour string would not fit in its field", "Color");
            return true;
        }
        get.varPut(Value(platform::padr(*chosen, long(designio::kColorWidth))));
        get.updateBuffer();
        return true;
    };
}

// VALID: the text field is not blank, and plain.
platform::GetCheck required(const std::string& text) {
    return [&text](Get&) { return notEmpty(text) && designio::lineBreakerProblem(text).empty(); };
}

// Whether another Say/Get than the one at `nPos` declares `cVar` (in any
// case) with a type other than `cType`, a letter of "CDLMN"; the generated
// code would declare the name twice with two values.
bool declaredWithAnotherType(const Editor& ed, long nPos, std::string_view cVar, std::string_view cType) {
    const std::string name = platform::upper(platform::alltrim(cVar));
    const std::string type = platform::upper(platform::alltrim(cType));
    if (type.size() != 1 || std::string_view("CDLMN").find(type) == std::string_view::npos) return false;
    const designio::EntityQueue& queue = ed.state.aQueue;
    for (size_t pos = 1; pos <= queue.size(); ++pos) {
        const designio::Entity& e = queue.at(pos);
        if (long(pos) == nPos || e.nKind != designio::EntityKind::SayGet) continue;
        if (platform::upper(platform::alltrim(e.cVar())) == name &&
            platform::upper(platform::alltrim(e.cType())) != type)
            return true;
    }
    return false;
}

// VALID of a Say/Get name: an identifier or a bound field (FIELD->NAME),
// none the generated code declares itself, not used elsewhere with another
// type.
bool validName(const Editor& ed, long nPos, std::string_view cVar, std::string_view cType) {
    const std::string name = platform::alltrim(cVar);
    const std::string key = platform::upper(name);
    return (designio::isIdentifier(name) || designio::boundField(name)) && key != "GETLIST" && key != "NINDSD" &&
           !declaredWithAnotherType(ed, nPos, cVar, cType);
}

// The skeleton every form shares: window, fields, editing, the question,
// and the screen, colour and cursor put back. `afterEdit` runs once the
// form was left by any key but Esc; then `refused`, when given, checks the
// values: a field number sends the user back to that field with everything
// typed kept. `store` runs when the question is answered Y. An entity edited
// (nPos > 0) is named in the question.
void runForm(Editor& ed, long nPos, const Window& window, const std::function<void(GetList&)>& fields,
             const std::function<void()>& afterEdit, const std::function<std::optional<int>()>& refused,
             const std::function<void()>& store) {
    SavedArea saved(ed, kFormTop, kFormLeft, window.bottom, kFormRight);
    WaitingFor waiting(ed, window.title);
    ed.PUSHMSG(kFormHelp);
    ed.screen().setcolor(kFormColour);
    ed.screen().setcursor(kShowCursor);
    GetList list;
    library::GTWINBOX(ed.lib(), kFormTop, kFormLeft, window.bottom, kFormRight, kWindowColour, window.title);
    fields(list);
    std::optional<int> start;
    for (;;) {
        platform::readmodal(ed.rt(), list, start, formKeys(ed));
        if (ed.rt().keyboard().lastkey() == platform::kEsc) break;
        if (afterEdit) afterEdit();
        if (refused) {
            start = refused();
            if (start) continue;
        }
        for (const Get& get : list) get.display(ed.screen());
        const bool edited = nPos > 0 && size_t(nPos) <= ed.state.aQueue.size();
        const bool yes =
            edited ? ed.INQUIRE("Do you want to change the " + describe(ed.state.aQueue.at(size_t(nPos))) + "? (Y/N)",
                                kChangeTitle)
                   : ed.INQUIRE(kAddQuestion, kAddTitle);
        if (yes) store();
        break;
    }
    list.clear();
    ed.POPMSG();
}

// Whether two records mean the same entity: the same kind, coordinates,
// size and texts, blanks at the ends aside.
bool sameEntity(const designio::Entity& a, const designio::Entity& b) {
    if (a.nKind != b.nKind || a.nY1 != b.nY1 || a.nX1 != b.nX1 || a.nSize != b.nSize) return false;
    const bool corners = a.nKind != designio::EntityKind::Say && a.nKind != designio::EntityKind::SayGet;
    if (corners && (a.nY2 != b.nY2 || a.nX2 != b.nX2)) return false;
    for (int f = 0; f < designio::Entity::kFieldCount; ++f) {
        const auto field = designio::Entity::Field(f);
        if (platform::alltrim(a.field(field)) != platform::alltrim(b.field(field))) return false;
    }
    return true;
}

// The forms' store: an edited entity confirmed unchanged stays as it was,
// so the design and its history see no change.
void storeEntity(Editor& ed, long nPos, designio::Entity e) {
    designio::EntityQueue& queue = ed.state.aQueue;
    if (nPos > 0 && size_t(nPos) <= queue.size() && sameEntity(queue.at(size_t(nPos)), e)) return;
    queue.store(nPos, std::move(e));
}

// The Say text check of the Say and Say/Get forms: a text that does not
// parse is offered quoted (`Use it as the text "Customer"?`); on N, or when
// even the quoted text would not do, the parsing error is shown and the
// form goes back to the Text field (`textField`).
std::optional<int> checkText(Editor& ed, std::string& cText, int textField) {
    std::string cParsed;
    if (designio::lparse(cText, cParsed)) return std::nullopt;
    const std::string typed = platform::rtrim(cText);
    const std::string quoted = designio::quoteText(typed);
    std::string check;
    if (!typed.empty() && quoted.size() <= designio::kTextWidth && designio::lparse(quoted, check) && check == typed) {
        const std::string shown = typed.size() <= kQuotedLongest ? typed : typed.substr(0, kQuotedLongest - 3) + "...";
        if (ed.INQUIRE("Use it as the text \"" + shown + "\"? (Y/N)", "Say Text")) {
            cText = platform::padr(quoted, long(designio::kTextWidth));
            return std::nullopt;
        }
    }
    ed.SHOWMSG("An error ocurred with Text parsing. Text can not be placed", "Parsing Error");
    return textField;
}

// The box forms and the line forms: which of Row 2 and Column 2 they show.
void askRectangle(Editor& ed, designio::EntityKind kind, std::string_view title, int nY1, int nX1, int nY2, int nX2,
                  std::string_view cColorIn, long nPos) {
    const bool hasRow2 = kind != designio::EntityKind::HorizontalLine;
    const bool hasColumn2 = kind != designio::EntityKind::VerticalLine;
    std::string cColor = platform::padr(cColorIn, long(designio::kColorWidth));
    runForm(
        ed, nPos, {15, title},
        [&](GetList& list) {
            field(ed, list, 12, 12, "Row    1:", nY1, "nY1", "99", range(ed, designio::kLastRow));
            field(ed, list, 13, 12, "Column 1:", nX1, "nX1", "99", range(ed, designio::kLastColumn));
            if (hasRow2) field(ed, list, 12, 42, "Row    2:", nY2, "nY2", "99", range(ed, nY1, designio::kLastRow));
            if (hasColumn2)
                field(ed, list, 13, 42, "Column 2:", nX2, "nX2", "99", range(ed, nX1, designio::kLastColumn));
            field(ed, list, 14, 12, "Color   :", cColor, "cColor", "@S45", colourRule(ed, cColor));
        },
        [&] {
            if (kind == designio::EntityKind::HorizontalLine) nY2 = nY1;
            if (kind == designio::EntityKind::VerticalLine) nX2 = nX1;
        },
        {},
        [&] {
            const std::string colour = platform::alltrim(cColor);
            designio::Entity e = kind == designio::EntityKind::HorizontalLine
                                     ? designio::makeHorizontalLine(nY1, nX1, nX2, colour)
                                 : kind == designio::EntityKind::VerticalLine
                                     ? designio::makeVerticalLine(nY1, nX1, nY2, colour)
                                     : designio::makeRectangle(kind, nY1, nX1, nY2, nX2, colour);
            storeEntity(ed, nPos, std::move(e));
        });
}

}  // namespace

int USERNEW(Editor& ed, int nMode, int, int) {
    if (nMode != platform::kAcException) return platform::kAcContinue;
    const int key = ed.rt().keyboard().lastkey();
    switch (key) {
    case platform::kEnter: return platform::kAcSelect;
    case platform::kEsc: return platform::kAcAbort;
    default:
        // A letter or digit: the next item starting with it.
        if (key > 32 && key < 128 && std::isalnum(key)) return platform::kAcGoto;
        return platform::kAcContinue;
    }
}

int NEWENTITY(Editor& ed) {
    SavedArea saved(ed, 10, 30, 21, 50);
    WaitingFor waiting(ed, "New Entity");
    ed.screen().setcolor(kMenuColour);
    ed.PUSHMSG("Select an entity");
    library::GTWINBOX(ed.lib(), 10, 30, 21, 50, kMenuColour, "New Entity");
    const int kind = platform::achoice(
        ed.rt(), 12, 32, 20, 48, ed.state.aNames, {},
        [&ed](int mode, int item, int row) { return USERNEW(ed, mode, item, row); }, std::nullopt, std::nullopt,
        [&ed] { return pointerCell(ed); });
    ed.POPMSG();
    return kind;
}

void ASKSCROLL(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos) {
    askRectangle(ed, designio::EntityKind::Scroll, "Scroll Entity", nY1, nX1, nY2, nX2, cColor, nPos);
}
void ASKBOXD(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos) {
    askRectangle(ed, designio::EntityKind::DoubleBox, "Double Box Entity", nY1, nX1, nY2, nX2, cColor, nPos);
}
void ASKBOXS(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos) {
    askRectangle(ed, designio::EntityKind::SingleBox, "Single Box Entity", nY1, nX1, nY2, nX2, cColor, nPos);
}
void ASKLINEH(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos) {
    askRectangle(ed, designio::EntityKind::HorizontalLine, "Horizontal Line Entity", nY1, nX1, nY2, nX2, cColor, nPos);
}
void ASKLINEV(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos) {
    askRectangle(ed, designio::EntityKind::VerticalLine, "Vertical Line Entity", nY1, nX1, nY2, nX2, cColor, nPos);
}

void ASKSAY(Editor& ed, int nY, int nX, std::string_view cTextIn, std::string_view cColorIn, long nPos) {
    std::string cText = platform::padr(cTextIn, long(designio::kTextWidth));
    std::string cColor = platform::padr(cColorIn, long(designio::kColorWidth));
    runForm(
        ed, nPos, {16, "Say Entity"},
        [&](GetList& list) {
            field(ed, list, 12, 12, "Row   :", nY, "nY", "99", range(ed, designio::kLastRow));
            field(ed, list, 13, 12, "Column:", nX, "nX", "99", range(ed, designio::kLastColumn));
            field(ed, list, 14, 12, "Text  :", cText, "cText", "@S45", required(cText));
            field(ed, list, 15, 12, "Color :", cColor, "cColor", "@S45", colourRule(ed, cColor));
        },
        {}, [&] { return checkText(ed, cText, 3); },
        [&] {
            std::string cParsed;
            if (!designio::lparse(cText, cParsed)) return;
            storeEntity(ed, nPos,
                        designio::makeSay(nY, nX, platform::alltrim(cText), cParsed, platform::alltrim(cColor)));
        });
}

void ASKSAYGET(Editor& ed, int nY, int nX, std::string_view cTextIn, std::string_view cColorIn, std::string_view cVarIn,
               std::string_view cTypeIn, std::string_view cPictureIn, std::string_view cWhenIn,
               std::string_view cValidIn, long nSizeIn, long nPos) {
    using platform::padr;
    std::string cText = padr(cTextIn, long(designio::kTextWidth));
    std::string cColor = padr(cColorIn, long(designio::kColorWidth));
    std::string cVar = padr(cVarIn, long(designio::kVarWidth));
    std::string cType = padr(cTypeIn, long(designio::kTypeWidth));
    std::string cPicture = padr(cPictureIn, long(designio::kPictureWidth));
    std::string cWhen = padr(cWhenIn, long(designio::kWhenWidth));
    std::string cValid = padr(cValidIn, long(designio::kValidWidth));
    int nSize = int(nSizeIn);
    runForm(
        ed, nPos, {24, "Say/Get Entity"},
        [&](GetList& list) {
            ed.screen().say(12, 11, "Say", kWindowColour);
            ed.screen().say(17, 11, "Get", kWindowColour);
            ed.screen().say(17, 16, boundFieldNote(ed, cVar).substr(0, 50), kWindowColour);
            field(ed, list, 13, 12, "Row    :", nY, "nY", "99", range(ed, designio::kLastRow));
            field(ed, list, 14, 12, "Column :", nX, "nX", "99", range(ed, designio::kLastColumn));
            field(ed, list, 15, 12, "Text   :", cText, "cText", "@S45", required(cText));
            field(ed, list, 16, 12, "Color  :", cColor, "cColor", "@S45", colourRule(ed, cColor));
            field(ed, list, 18, 12, "Name   :", cVar, "cVar", "@S45",
                  [&](Get&) { return notEmpty(cVar) && validName(ed, nPos, cVar, cType); });
            field(ed, list, 19, 12, "Type   :", cType, "cType", "@!", [&](Get&) {
                return cType.size() == 1 && platform::upper(cType).find_first_of("CDLMN") == 0 &&
                       !declaredWithAnotherType(ed, nPos, cVar, cType);
            });
            field(
                ed, list, 20, 12, "Size   :", nSize, "nSize", "99999",
                [&](Get&) { return nSize > 0 || (cType != "C" && cType != "M"); },
                [&cType](Get&) { return cType.size() == 1 && cType.find_first_of("CMN") == 0; });
            field(ed, list, 21, 12, "Picture:", cPicture, "cPicture", "@S45", plain(cPicture));
            field(ed, list, 22, 12, "When   :", cWhen, "cWhen", "@S45", plain(cWhen));
            field(ed, list, 23, 12, "Valid  :", cValid, "cValid", "@S45", plain(cValid));
        },
        {}, [&] { return checkText(ed, cText, 3); },
        [&] {
            std::string cParsed;
            if (!designio::lparse(cText, cParsed)) return;
            storeEntity(ed, nPos,
                        designio::makeSayGet(nY, nX, platform::alltrim(cText), cParsed, platform::alltrim(cColor), cVar,
                                             cType, cPicture, cWhen, cValid, nSize));
        });
}

void ASKREAD(Editor& ed) {
    if (ed.INQUIRE(kAddQuestion, kAddTitle)) ed.state.aQueue.append(designio::makeRead());
}

void ASKCOLOR(Editor& ed, std::string_view cColorIn, long nPos) {
    std::string cColor = platform::padr(cColorIn, long(designio::kColorWidth));
    runForm(
        ed, nPos, {13, "Default Color Entity"},
        [&](GetList& list) { field(ed, list, 12, 12, "Color   :", cColor, "cColor", "@S45", colourRule(ed, cColor)); },
        {}, {}, [&] { storeEntity(ed, nPos, designio::makeDefaultColor(platform::alltrim(cColor))); });
}

}  // namespace editor
