#include "library/messages.h"

#include "library/library.h"
#include "library/sound.h"
#include "platform/strings.h"

namespace library {

using platform::Array;
using platform::Value;

void Messages::SETENGLISH() { SETLENGUAJ(englishTable()); }

Value englishTable() {
    auto strings = [](std::initializer_list<const char*> items) {
        Array a;
        for (const char* s : items) a.emplace_back(s);
        return Value(std::move(a));
    };
    return Value(Array{
        "STATISTICS",
        "Bytes to copy  : ",
        "Bytes file     : ",
        "Bytes copyed   : ",
        "Files copyed   : ",
        "Num. files     : ",
        "Files saved    : ",
        "Time estimated : ",
        "Done           : ",
        "Insert a disk in %1",
        "Saving ",
        "Do you want to cancel process? (Y/N)",
        "Insert the disk %1",
        "Backup date    : ",
        "Created by     : ",
        "Do you want to continue? (Y/N)",
        "Restoring ",
        "Skiping ",
        "Press any key to continue",
        "YN",
        "Su  Mo  Tu  We  Th  Fr  Sa",
        strings({"F4", "Search", "F5", "Next", "F6", "New", "F7", "Save as", "F8", "Save", "F10", "Exit"}),
        "File: ",
        "New output name:",
        "New File:",
        "Search:",
        "Do you want to save %1? (Y/N)",
        strings({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                 "November", "December"}),
        "General error accessing %1. Retry? (Y/N)",
        "General error creating %1. Retry? (Y/N)",
        "General error loading %1. Retry? (Y/N)",
        "General error writing %1. Retry? (Y/N)",
        "Formulas",
        "Numbers",
        "Edit ",
        "Sharing violation. Retry? (Y/N)",
        strings({"F6", "Calc ", "F7", "Edit ", "F8", "Calculate", "Esc", "Exit"}),
        "Do you want to exit? (Y/N)",
        "Do you want to save changes? (Y/N)",
        "Input value:",
        "COMSPEC is missing",
        strings({"F5", "Copy", "F6", "Rename", "F8", "Delete", "F10", "Exit"}),
        "Do you want to exit? (Y/N)",
        "Cancel",
        "Delete %1? (Y/N)",
        "Rename",
        "Copy",
        strings({"<\xD9", "Accept", "Esc", "Cancel"}),
        " to",
        strings({"\x1A\x1B", "Move", "<\xD9", "Accept", "Esc", "Cancel"}),
        Value(Array{"P", "Pause", "Num. Lines : ", Value()}),
        "Game Over. Play another? (Y/N)",
        "Pause",
        "Do you want to cancel the game? (Y/N)",
        "Do you want to cancel and lose changes? (Y/N)",
        "Do wou want to exit and save changes? (Y/N)",
        true,
    });
}

std::string messageText(const Value& value) {
    switch (value.type()) {
    case Value::Type::String: return value.string();
    case Value::Type::Number: return platform::alltrim(platform::str(value.number()));
    case Value::Type::Logical: return value.logical() ? ".T." : ".F.";
    case Value::Type::Date: return platform::dtoc(value.date());
    case Value::Type::Nil: return "NIL";
    case Value::Type::Array: return "{ Array }";
    }
    return {};
}

Value Messages::GIVEMSG(int nMsg, const std::optional<Array>& aArgs) const {
    const Array& table = table_.array();
    if (nMsg < 1 || size_t(nMsg) > table.size()) return Value();
    Value m = table[size_t(nMsg) - 1];
    if (!aArgs || !m.isString()) return m;
    std::string text = m.string();
    for (size_t i = 1; i <= aArgs->size(); ++i) {
        const std::string mark = std::string("%") + (i <= 9 ? char('0' + i) : '*');
        text = platform::strtran(text, mark, messageText((*aArgs)[i - 1]));
    }
    return Value(std::move(text));
}

void MESSAGE(Library& lib, int nRow, int nCol, std::string_view cText, std::optional<std::string_view> cColor) {
    platform::Screen& screen = lib.screen();
    screen.devpos(nRow, nCol);
    screen.devout(cText, cColor);
}

bool Marquee::step() {
    ++s_;
    if (s_ < width_) {
        field_ = std::string(size_t(width_ - s_), ' ') + text_.substr(0, size_t(s_));
        return false;
    }
    if (p_ > m_) {
        p_ = 0;
        s_ = 0;
        ++passes_;
        return true;
    }
    m_ = long(platform::alltrim(text_).size());
    ++p_;
    field_ = platform::padr(platform::substr(text_, p_, width_), width_);
    return false;
}

std::optional<bool> MSGSCROLL(Library& lib, int nRow, int nCol, int nWidth, std::optional<std::string_view> cText,
                              std::optional<std::string_view> cColor, std::optional<int> nTimes) {
    if (!cText) return std::nullopt;
    const auto result = [&nTimes](int passes) { return !nTimes || passes != *nTimes; };
    // A field without cells would show nothing, and nothing could end it.
    if (nWidth < 1) return result(0);

    platform::Screen& screen = lib.screen();
    platform::Keyboard& keyboard = lib.runtime().keyboard();
    Marquee marquee(nWidth, std::string(*cText));
    const std::string blanks(size_t(nWidth), ' ');
    while (keyboard.inkey() == 0) {
        if (marquee.step() && nTimes && marquee.passes() >= *nTimes) break;
        screen.say(nRow, nCol, blanks, cColor);
        screen.say(nRow, nCol, marquee.field(), cColor);
        DELAY(lib, 0.1);
    }
    return result(marquee.passes());
}

}  // namespace library
