// The status-line stack, the question and message boxes, the tone and the
// welcome box.
#include <algorithm>
#include <cctype>
#include <string>

#include "designio/config.h"
#include "editor/editor.h"
#include "library/library.h"
#include "library/widgets.h"
#include "pc/machine.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace editor {

namespace {

// Status-line part a message covers, and the part the stack keeps.
constexpr int kMessageCol = 1;
// A message is cut or padded to 79 characters starting at column 1, so it covers the status row
// from column 1 to column 79.
constexpr size_t kMessageWidth = 79;
constexpr int kSavedLastCol = 70;

// The longest messages whose boxes stay on the screen; a question longer
// than 71 characters moves its box left so that it ends on the last column.
constexpr size_t kInquireLongest = 73;
// The message box runs from column 38-h to 42+h. A 75-character message gives h 37, which is
// columns 1 to 79.
constexpr size_t kShowLongest = 75;

constexpr std::string_view kBoxColour = "W+*/W";
constexpr std::string_view kTextColour = "R*/W";

constexpr std::string_view kWelcomeTitle = "Welcome to VELK.* Software";
constexpr std::string_view kWelcomeLine1 = "   Screen Designer and Code Generator, VELK.SD. 0.50 Beta.    ";
constexpr std::string_view kWelcomeLine2 = "Designs Clipper screens: boxes, lines, texts and input fields.";
constexpr std::string_view kWelcomeLine3 = "VELK.SD uses VELK.* Software technology as VELK.lib or VELK.GT";
constexpr std::string_view kWelcomeLine4 = " Free software, shipped with its licence notes; no warranty.  ";
// Passed to OWNINKEY for the welcome box, where the message and question boxes pass 0.
constexpr double kWelcomeWait = 30;

constexpr std::string_view kPressYN = "Press Y or N to continue";
constexpr std::string_view kPressAny = "Press any key to continue";

}  // namespace

void Editor::winBox(int top, int left, int bottom, int right, std::string_view colour, std::string_view title) {
    library::GTWINBOX(lib(), top, left, bottom, right, colour, title);
}

void Editor::pushWaiting(std::string_view what, bool question) {
    // Each entry is the text waited for and whether it is a Y/N question. tellHost reports only
    // the top entry.
    waiting_.emplace_back(std::string(what), question);
    tellHost();
}

void Editor::popWaiting() {
    // Popping an empty stack is ignored, but the host is still told the current state.
    if (!waiting_.empty()) waiting_.pop_back();
    tellHost();
}

void Editor::tellHost() {
    host::Host& host = rt().machine().host();
    // With nothing waiting, the host gets an empty text and no question.
    if (waiting_.empty())
        host.waiting({}, false);
    else
        host.waiting(waiting_.back().first, waiting_.back().second);
}

void Editor::PUSHMSG(std::string_view cMsg) {
    // The row is saved before the message is drawn, so POPMSG can put it back. Pushes and pops
    // must therefore nest.
    state.aMsgStack.push_back(gt().SAVESCREEN(kStatusRow, 0, kStatusRow, kSavedLastCol));
    std::string text(cMsg.substr(0, kMessageWidth));
    text.resize(kMessageWidth, ' ');
    screen().say(kStatusRow, kMessageCol, text, "N/W");
}

void Editor::POPMSG() {
    // Does nothing when no message was pushed.
    if (state.aMsgStack.empty()) return;
    gt().RESTSCREEN(kStatusRow, 0, kStatusRow, kSavedLastCol, state.aMsgStack.back());
    state.aMsgStack.pop_back();
}

void Editor::OWNTONE(double nFreq, double nDur) {
    // The tone plays only when the settings in hIni allow sound.
    if (designio::allowSound(state.hIni)) rt().clock().tone(nFreq, nDur);
}

bool Editor::INQUIRE(std::string_view cMsg, std::string_view cTitle) {
    platform::Screen& s = screen();
    const std::string_view msg = cMsg.substr(0, kInquireLongest);
    WaitingFor waiting(*this, cMsg, true);
    const int h = int(msg.size() / 2);
    const int shift = std::max(0, 44 + h - kLastCol);
    // The box spans columns 38-h to 44+h, moved left by shift when it would pass kLastCol.
    // Example: a 73-character question gives h 36, so the box would end at 80; it shifts one
    // column and runs from 1 to 79.
    const int left = 38 - h - shift, right = 44 + h - shift;
    const std::string area = gt().SAVESCREEN(19, left, 22, right);
    // The colour, cursor and screen area are saved here and restored in reverse order at the end.
    const std::string oldColour = s.setcolor(kTextColour);
    char answer = 0;
    const int oldCursor = s.setcursor(1);
    winBox(19, left, 22, right, kBoxColour, cTitle);
    PUSHMSG(kPressYN);
    CHARGEFONT("roman.fon");
    s.say(21, left + 2, msg);
    // The question is drawn in the roman font, then font 0 is selected again for the rest of the
    // screen.
    gt().VESASETFON(0);
    OWNTONE(300, 0);
    while (answer != 'Y' && answer != 'N') {
        s.devpos(21, right - 2);
        // Only the low byte of the key is taken and upper-cased, so y and n are accepted too. Any
        // other key sounds a 1000 tone and the loop asks again.
        answer = char(std::toupper(OWNINKEY(0) & 0xFF));
        if (answer != 'Y' && answer != 'N') OWNTONE(1000, 0);
    }
    // The message is popped before the cursor, colour and screen area are put back.
    POPMSG();
    s.setcursor(oldCursor);
    s.setcolor(oldColour);
    gt().RESTSCREEN(19, left, 22, right, area);
    return answer == 'Y';
}

void Editor::SHOWMSG(std::string_view cMsg, std::string_view cTitle) {
    platform::Screen& s = screen();
    const std::string_view msg = cMsg.substr(0, kShowLongest);
    WaitingFor waiting(*this, cMsg);
    const int h = int(msg.size() / 2);
    // Unlike INQUIRE, this box is not shifted; the length limit alone keeps it on the screen.
    const std::string area = gt().SAVESCREEN(19, 38 - h, 22, 42 + h);
    const std::string oldColour = s.setcolor(kTextColour);
    const int oldCursor = s.setcursor(0);
    PUSHMSG(kPressAny);
    winBox(19, 38 - h, 22, 42 + h, kBoxColour, cTitle);
    CHARGEFONT("roman.fon");
    s.say(21, 40 - h, msg);
    gt().VESASETFON(0);
    OWNTONE(300, 0);
    // Any key closes the box; the key itself is not used.
    OWNINKEY(0);
    POPMSG();
    s.setcursor(oldCursor);
    s.setcolor(oldColour);
    gt().RESTSCREEN(19, 38 - h, 22, 42 + h, area);
}

void Editor::MSGINIT() {
    platform::Screen& s = screen();
    WaitingFor waiting(*this, kWelcomeTitle);
    // The welcome box has a fixed place, rows 8 to 18 and columns 6 to 73.
    const std::string area = gt().SAVESCREEN(8, 6, 18, 73);
    const std::string oldColour = s.setcolor("GR+/B");
    const int oldCursor = s.setcursor(0);
    PUSHMSG(kPressAny);
    winBox(8, 6, 18, 73, "W+/B", kWelcomeTitle);
    // Each of the first three lines is drawn in its own font; the fourth uses font 0.
    CHARGEFONT("antique.fon");
    s.say(10, 9, kWelcomeLine1);
    CHARGEFONT("courier.fon");
    s.say(12, 9, kWelcomeLine2);
    CHARGEFONT("roman.fon");
    s.say(14, 9, kWelcomeLine3);
    gt().VESASETFON(0);
    s.say(16, 9, kWelcomeLine4);
    OWNINKEY(kWelcomeWait);
    POPMSG();
    s.setcursor(oldCursor);
    s.setcolor(oldColour);
    gt().RESTSCREEN(8, 6, 18, 73, area);
}

}  // namespace editor
