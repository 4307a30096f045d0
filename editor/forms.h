// The "New Entity" menu and the entity forms. A form appends its record
// (nPos -1) or replaces the record at nPos, after the user confirms.
#pragma once

#include <string_view>

namespace editor {

class Editor;

// The pick-list user function of the "New Entity" menu and the File menu:
// in mode 3, Enter chooses (1) and Esc leaves (0); otherwise go on (2).
int USERNEW(Editor& ed, int nMode, int nItem, int nListRow);

// The chosen kind code 1..9, or 0 when the menu was left with Esc.
int NEWENTITY(Editor& ed);

void ASKSCROLL(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos);
void ASKBOXD(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos);
void ASKBOXS(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos);
void ASKLINEH(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos);
void ASKLINEV(Editor& ed, int nY1, int nX1, int nY2, int nX2, std::string_view cColor, long nPos);
void ASKSAY(Editor& ed, int nY, int nX, std::string_view cText, std::string_view cColor, long nPos);
void ASKSAYGET(Editor& ed, int nY, int nX, std::string_view cText, std::string_view cColor, std::string_view cVar,
               std::string_view cType, std::string_view cPicture, std::string_view cWhen, std::string_view cValid,
               long nSize, long nPos);
// Only the question; Y appends a Read at the end of the queue.
void ASKREAD(Editor& ed);
void ASKCOLOR(Editor& ed, std::string_view cColor, long nPos);

}  // namespace editor
