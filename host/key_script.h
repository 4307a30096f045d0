// The key script that drives a headless run.
//
// One step a line; blank lines are ignored and '#' outside a quoted string
// starts a comment. Words are separated by blanks; a word may be quoted with
// double quotes, inside which \" is a double quote and \\ a backslash (no
// other escapes). The file is UTF-8 (a leading byte order mark is skipped);
// CR LF line ends are accepted.
//
//   key NAME [N]          press a key N times (1..10000, default 1); NAME as
//                         keystrokeForName() takes it
//   text "..."            type these characters, one keystroke each; every
//                         character must be printable in code page 437
//   wait SECONDS          let that much virtual time pass without a key;
//                         digits with an optional decimal part, up to
//                         9,999,999 s, resolved to the microsecond
//   mouse X Y [BUTTON]    move the mouse to pixel (x, y) of the mode (0..32767),
//                         then press left, right or middle (held until a
//                         release) or release every button
//   shot FILE             save the screen as shown, as a PNG
//   dump FILE             save the screen reader's text, UTF-8
//   answer "TEXT" NAME    press key NAME only if the question open now
//                         holds TEXT ("exists. Replace it?"); otherwise
//                         go on to the next step
//   hold KEYS             from here on the mouse acts with these shift keys
//                         held: shift, ctrl, alt joined by "+" ("ctrl+shift"),
//                         or none
//   stop                  the script means to end here, whatever is open;
//                         no step may follow
//
// File names are taken as written, relative to the current directory.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class MouseAction { Move, PressLeft, PressRight, PressMiddle, Release };

struct ScriptStep {
    enum class Kind { Keys, Wait, Mouse, Shot, Dump, Answer, Stop, Hold };
    Kind kind = Kind::Keys;
    int line = 0;
    std::vector<uint16_t> keys;  // Keys: keystroke words in order (key N, text); Answer: the one key
    uint64_t micros = 0;         // Wait
    int x = 0, y = 0;            // Mouse
    MouseAction action = MouseAction::Move;
    std::string file;      // Shot, Dump
    std::string question;  // Answer: text the open question holds
    uint8_t held = 0;      // Hold: the shift flags (ShiftFlag bits)
};

struct KeyScript {
    std::string name;  // the file name, for messages
    std::vector<ScriptStep> steps;
};

// A bad script; what() is "FILE:LINE: message" (or "FILE: message" when the
// file cannot be read).
class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses script text; `name` names it in error messages.
KeyScript parseKeyScript(std::string_view text, const std::string& name);

// Reads and parses the script file at `path`.
KeyScript loadKeyScript(const std::string& path);

}  // namespace host
