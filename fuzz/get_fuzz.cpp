// The field editing functions of the form system. The input is a picture, a
// value, then editing steps: a byte below 20h names a function, any other
// byte is typed, in insert mode when the previous step switched it on.
//
// Properties: editing never changes the length of the field's text and the
// cursor stays on it; storing the text keeps the variable's type; no text
// passes the language's longest string.
#include "fuzz/support.h"
#include "fuzz/values.h"
#include "platform/get.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        fuzz::Input in(data, size);
        std::string picture(in.piece());
        platform::Value variable = fuzz::makeValue(in);
        const char type = variable.typeLetter();
        platform::Get get(1, 2, platform::GetVar(variable), "FUZZ", picture, nullptr, nullptr, {}, {});
        get.setFocus();
        size_t length = get.buffer().size();
        FUZZ_CHECK(length <= fuzz::kMaxString);
        bool insertMode = false;
        while (!in.empty()) {
            uint8_t b = in.byte();
            bool refit = false;  // the text is made again from the variable
            switch (b) {
            case 0: get.home(); break;
            case 1: get.end(); break;
            case 2: get.left(); break;
            case 3: get.right(); break;
            case 4: get.wordLeft(); break;
            case 5: get.wordRight(); break;
            case 6: get.backspace(); break;
            case 7: get.del(); break;
            case 8: get.delWordLeft(); break;
            case 9: get.delWordRight(); break;
            case 10: get.delEnd(); break;
            case 11: get.toDecPos(); break;
            case 12: insertMode = !insertMode; break;
            case 13:
                get.assign();
                FUZZ_CHECK(variable.typeLetter() == type);
                break;
            case 14:
                get.updateBuffer();
                refit = true;
                break;
            case 15:
                get.undo();
                refit = true;
                break;
            case 16: get.badDate(); break;
            case 17:
                get.killFocus();
                get.setFocus();
                refit = true;
                break;
            default:
                if (insertMode)
                    get.insert(char(b));
                else
                    get.overstrike(char(b));
            }
            if (refit) length = get.buffer().size();
            FUZZ_CHECK(get.buffer().size() <= fuzz::kMaxString);
            FUZZ_CHECK(get.buffer().size() == length);
            FUZZ_CHECK(get.pos() >= 0 && (get.buffer().empty() || size_t(get.pos()) < get.buffer().size()));
        }
        get.assign();
        FUZZ_CHECK(variable.typeLetter() == type);
    });
    return 0;
}
