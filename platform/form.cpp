#include "platform/form.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace platform {
namespace {

constexpr int kScoreRow = 0;
constexpr int kScoreCol = 60;

// Writes on the score board without moving the cursor.
void scoreboardWrite(Runtime& rt, int col, std::string_view text) {
    Screen& screen = rt.screen();
    const int row = screen.row(), column = screen.col();
    screen.say(kScoreRow, col, text);
    screen.devpos(row, column);
}

void showScoreboard(Runtime& rt) {
    if (rt.settings().scoreboard()) scoreboardWrite(rt, kScoreCol, rt.settings().insert() ? "Ins" : "   ");
}

void beep(Runtime& rt) {
    if (rt.settings().bell()) rt.clock().tone(880, 2);
}

Get::Exit applyKey(Runtime& rt, Get& get, int key) {
    Settings& settings = rt.settings();
    switch (key) {
    case kUp:
    case kShiftTab: return Get::Exit::Up;
    case kDown:
    case kTab: return Get::Exit::Down;
    case kEnter: return Get::Exit::Enter;
    case kPgUp:
    case kPgDn:
    case kCtrlW: return Get::Exit::Write;
    case kCtrlHome: return Get::Exit::Top;
    case kEsc:
        if (!settings.escape()) break;
        get.undo();
        return Get::Exit::Escape;
    case kIns:
        settings.insert(!settings.insert());
        showScoreboard(rt);
        break;
    case kCtrlU: get.undo(); break;
    case kHome: get.home(); break;
    case kEnd: get.end(); break;
    case kLeft: get.left(); break;
    case kRight: get.right(); break;
    case kCtrlLeft: get.wordLeft(); break;
    case kCtrlRight: get.wordRight(); break;
    case kBackspace: get.backspace(); break;
    case kDel: get.del(); break;
    case kCtrlT: get.delWordRight(); break;
    case kCtrlY: get.delEnd(); break;
    case kCtrlBackspace: get.delWordLeft(); break;
    default:
        if (key < 32 || key > 255) break;
        if (get.type() == 'N' && (key == '.' || key == ',')) {
            get.toDecPos();
            break;
        }
        if (settings.insert() ? get.insert(char(key)) : get.overstrike(char(key))) {
            if (get.typeOut()) {
                beep(rt);
                if (!settings.confirm()) return Get::Exit::Enter;
            }
        }
        break;
    }
    return Get::Exit::None;
}

// The checks made when the cursor would leave the field; false keeps it there.
bool postValidate(Runtime& rt, Get& get, bool& updated) {
    if (get.exitState == Get::Exit::Escape) return true;
    if (get.badDate()) {
        get.home();
        if (rt.settings().scoreboard()) scoreboardWrite(rt, kScoreCol, "Invalid date");
        return false;
    }
    if (get.changed()) {
        get.assign();
        updated = true;
    }
    get.reset();
    bool valid = true;
    if (get.valid()) {
        valid = get.valid()(get);
        get.updateBuffer();
    }
    get.display(rt.screen());
    return valid;
}

void reader(Runtime& rt, Get& get, bool& updated, const FormKeys& keys) {
    get.setFocus();
    get.exitState = Get::Exit::None;
    showScoreboard(rt);
    get.display(rt.screen());
    if (get.typeOut()) get.exitState = Get::Exit::Enter;  // nothing to edit
    for (;;) {
        while (get.exitState == Get::Exit::None) {
            const int key = rt.keyboard().inkey(0);
            if (!keys || !keys(get, key)) get.exitState = applyKey(rt, get, key);
            get.display(rt.screen());
        }
        if (postValidate(rt, get, updated)) break;
        get.exitState = Get::Exit::None;
        get.display(rt.screen());
    }
    get.killFocus();
    get.display(rt.screen());
}

// Where the cursor goes next; -1 ends the form.
struct Settle {
    bool readExit = false;
    int lastPos = 0;
    Get::Exit direction = Get::Exit::Down;
    bool bumpTop = false, bumpBottom = false;

    int next(int pos, int count, Get::Exit exit) {
        if (exit == Get::Exit::Escape || exit == Get::Exit::Write) return -1;
        if (exit == Get::Exit::When) {
            exit = direction;
        } else {
            lastPos = pos;
            bumpTop = bumpBottom = false;
            direction = exit;
        }
        switch (exit) {
        case Get::Exit::Up: --pos; break;
        case Get::Exit::Top:
            pos = 0;
            direction = Get::Exit::Down;
            break;
        case Get::Exit::Bottom:
            pos = count - 1;
            direction = Get::Exit::Up;
            break;
        default: ++pos; break;  // Down, Enter
        }
        if (pos < 0) {
            if (readExit || bumpBottom) return -1;
            bumpTop = true;
            direction = Get::Exit::Down;
            return lastPos;
        }
        if (pos >= count) {
            if (readExit || exit == Get::Exit::Enter || bumpTop) return -1;
            bumpBottom = true;
            direction = Get::Exit::Up;
            return lastPos;
        }
        return pos;
    }
};

}  // namespace

Get& addGet(Runtime& rt, GetList& list, int row, int col, GetVar var, std::string name, std::string_view picture,
            GetCheck valid, GetCheck when) {
    Screen& screen = rt.screen();
    Get& get = list.emplace_back(row, col, std::move(var), std::move(name), picture, std::move(valid), std::move(when),
                                 screen.colour(kColourUnselected), screen.colour(kColourEnhanced));
    get.display(screen);
    return get;
}

bool readmodal(Runtime& rt, GetList& list, std::optional<int> position, const FormKeys& keys) {
    const int count = int(list.size());
    if (count == 0) return false;
    // Each field was shown when __GET made it; READMODAL does not show the
    // fields again, so what was written over a field since stays.

    bool updated = false;
    Settle settle;
    settle.readExit = rt.settings().exit();
    int pos = std::clamp(position.value_or(1), 1, count) - 1;
    settle.lastPos = pos;
    while (pos >= 0) {
        Get& get = list[size_t(pos)];
        if (!get.when() || get.when()(get))
            reader(rt, get, updated, keys);
        else
            get.exitState = Get::Exit::When;
        pos = settle.next(pos, count, get.exitState);
    }
    return updated;
}

bool rangecheck(Runtime& rt, const Get& get, const Value& low, const Value& high) {
    if (!get.changed()) return true;
    const Value value = get.varGet();
    bool inside = false;
    if (value.isNumber() && low.isNumber() && high.isNumber())
        inside = value.number() >= low.number() && value.number() <= high.number();
    else if (value.isString() && low.isString() && high.isString())
        inside = value.string() >= low.string() && value.string() <= high.string();
    else if (value.isDate() && low.isDate() && high.isDate())
        inside = value.date().julian >= low.date().julian && value.date().julian <= high.date().julian;
    if (inside) return true;

    if (rt.settings().scoreboard()) {
        Screen& screen = rt.screen();
        std::string message = "Range: " + ltrim(transform(low, "")) + " - " + ltrim(transform(high, ""));
        if (int(message.size()) > screen.maxcol()) message.resize(size_t(std::max(screen.maxcol(), 0)));
        const int col = std::max(0, std::min(kScoreCol, screen.maxcol() - int(message.size())));
        scoreboardWrite(rt, col, message);
        while (rt.keyboard().nextkey() == 0) {
        }
        scoreboardWrite(rt, col, std::string(message.size(), ' '));
    }
    return false;
}

}  // namespace platform
