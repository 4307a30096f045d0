// The File menu: save the design, load a design, generate its code into a
// file, or generate it in memory and show it in a read-only code window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editor {

class Editor;

// The menu's items, numbered 1 to 4.
inline constexpr int kFileSave = 1;
inline constexpr int kFileLoad = 2;
inline constexpr int kGenerateCode = 3;
inline constexpr int kPseudoGenerate = 4;

// nOption 0: the user chooses an item and the name offered is cFileName
// with ".PRF" (items 1, 2) or ".PRG" (item 3). nOption 1..3: that item with
// cFile as the offered name; the menu only flashes. Esc in the menu or in
// the name field changes nothing, and so does a load that fails. After an
// action cFileName is the name up to its first dot and the "File: " line is
// rewritten.
void FILEOPT(Editor& ed, int nOption, std::optional<std::string_view> cFile = std::nullopt);

// The File menu's actions: each does its work through designio and shows
// how it went in a message box ("Saving..." or "Loading..." on the status
// line meanwhile). READFILE replaces the queue only when the file was read,
// and says whether it was.
void WRITEFILE(Editor& ed, std::string_view cFile);
bool READFILE(Editor& ed, std::string_view cFile);
// lToFile: the code into the file cFile; otherwise into state.cPseudoCode.
// True when the code was generated.
bool GENCODE(Editor& ed, std::string_view cFile, bool lToFile);

// A window over the rectangle with cTitle, showing cText in the memo viewer
// (courier font) over rows nTop+2..nBottom-1 and columns nLeft+2..nRight-2;
// editable when lEdit. Puts back the screen, colour, cursor shape and
// position and the standard font; returns the viewer's text.
std::string VELKGTMEMO(Editor& ed, int nTop, int nLeft, int nBottom, int nRight, std::string_view cText,
                       std::string_view cTitle, std::string_view cColor, bool lEdit = true);

// True when the design differs from what was last loaded or saved (the
// empty design at start).
bool designChanged(Editor& ed);
// Asks "The design has changed since it was saved. Leave it without saving?"
// when it has; true when the design may be dropped.
bool mayLeaveDesign(Editor& ed, std::string_view cTitle);

// File New: after the question about unsaved changes (as File Load asks),
// an empty design named "noname" with a fresh undo history; no file is
// touched. False when the user kept the design.
bool NEWDESIGN(Editor& ed);

// The design name an entered file name gives: the part before its first
// dot, or all of it (blanks included) when it has none.
std::string designName(std::string_view cFile);

}  // namespace editor
