#include "terminal/callables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace terminal {

namespace {

using platform::Value;
using Args = std::vector<Value>;
using Fn = Value (*)(GraphicsTerminal&, const Args&);

// --- argument access ------------------------------------------------------------

bool isNum(const Args& a, size_t i) { return i < a.size() && a[i].isNumber(); }
bool isStr(const Args& a, size_t i) { return i < a.size() && a[i].isString(); }

// A number truncated toward zero; anything else (and NaN) is 0.
int64_t num(const Args& a, size_t i) {
    if (!isNum(a, i)) return 0;
    double v = a[i].number();
    if (std::isnan(v)) return 0;
    constexpr double kLimit = 9.2e18;
    return int64_t(std::clamp(std::trunc(v), -kLimit, kLimit));
}
// Cell coordinates, counts and sizes as ints (saturated).
int integer(const Args& a, size_t i) {
    return int(std::clamp<int64_t>(num(a, i), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
std::optional<int> optInteger(const Args& a, size_t i) {
    return isNum(a, i) ? std::optional<int>(integer(a, i)) : std::nullopt;
}
int integerOr(const Args& a, size_t i, int otherwise) { return isNum(a, i) ? integer(a, i) : otherwise; }
// Pixel coordinates and colours: the low 16 bits and the low byte.
uint16_t u16(const Args& a, size_t i) { return uint16_t(uint64_t(num(a, i)) & 0xFFFF); }
uint8_t u8(const Args& a, size_t i) { return uint8_t(uint64_t(num(a, i)) & 0xFF); }
std::string str(const Args& a, size_t i) { return i < a.size() ? a[i].string() : std::string(); }
bool logical(const Args& a, size_t i) { return i < a.size() && a[i].logical(); }
bool logicalOr(const Args& a, size_t i, bool otherwise) {
    return i < a.size() && a[i].isLogical() ? a[i].logical() : otherwise;
}

Value nil() { return Value(); }
Value number(int64_t n) { return Value((long long)n); }

GraphicsTerminal::BoxArgs boxArgs(const Args& a) {
    GraphicsTerminal::BoxArgs box;
    box.nTop = optInteger(a, 0);
    box.nLeft = optInteger(a, 1);
    box.nBottom = optInteger(a, 2);
    box.nRight = optInteger(a, 3);
    box.cTitle = str(a, 4);
    box.cFrame = str(a, 5);
    box.lShadow = logical(a, 6);
    if (isStr(a, 7)) box.cColour = str(a, 7);
    return box;
}

// --- the table -------------------------------------------------------------------

using G = GraphicsTerminal;

const std::map<std::string_view, Fn>& table() {
    static const std::map<std::string_view, Fn> functions = {
        // video modes
        {"GTINIT",
         [](G& g, const Args& a) {
             int64_t mode = num(a, 0);  // not a number: 0
             return number(g.GTINIT(mode < 0 || mode > kPlanarInitMode ? -1 : int(mode)));
         }},
        {"GTINFO", [](G& g, const Args& a) { return g.GTINFO(logical(a, 0)), nil(); }},
        {"ISVESA", [](G& g, const Args&) { return Value(g.ISVESA()); }},
        {"VESAMODE",
         [](G& g, const Args& a) {
             return number(g.VESAMODE(a.size() == 1 ? std::optional<uint16_t>(u16(a, 0)) : std::nullopt));
         }},
        {"VIDEOMODE", [](G& g, const Args& a) { return number(g.VIDEOMODE(u16(a, 0))); }},
        {"VINITVIDEO", [](G& g, const Args& a) { return g.VINITVIDEO(u16(a, 0)), nil(); }},
        {"NOVESAMSG", [](G& g, const Args&) { return g.NOVESAMSG(), nil(); }},
        {"NOSUPPORT", [](G& g, const Args&) { return g.NOSUPPORT(), nil(); }},
        {"GTMODE",
         [](G& g, const Args& a) {
             return number(g.GTMODE(a.empty() ? std::nullopt : std::optional<uint16_t>(u16(a, 0)), logical(a, 1)));
         }},
        {"GTISVESA", [](G& g, const Args&) { return Value(g.GTISVESA()); }},
        {"GTVESAVER", [](G& g, const Args&) { return Value(g.GTVESAVER()); }},
        {"GTVESAOEM", [](G& g, const Args&) { return Value(g.GTVESAOEM()); }},
        {"VESAVERSTR", [](G& g, const Args&) { return Value(g.VESAVERSTR()); }},
        {"VESAOEMSTR",
         [](G& g, const Args&) {
             auto oem = g.VESAOEMSTR();
             return oem ? Value(*oem) : nil();
         }},
        {"VMODE03", [](G& g, const Args&) { return number(g.VMODE03()); }},
        {"VMODE10", [](G& g, const Args&) { return number(g.VMODE10()); }},
        {"VMODE12", [](G& g, const Args&) { return number(g.VMODE12()); }},
        {"VMODE13", [](G& g, const Args&) { return number(g.VMODE13()); }},

        // install and close, the cursor flash
        {"GTINSTALL", [](G& g, const Args&) { return number(g.GTINSTALL()); }},
        {"GTCLOSE",
         [](G& g, const Args& a) {
             return g.GTCLOSE(a.size() == 1 ? std::optional<int>(integer(a, 0)) : std::nullopt), nil();
         }},
        {"GTFLASH",
         [](G& g, const Args& a) {
             return number(g.GTFLASH(a.empty() ? std::nullopt : std::optional<uint8_t>(u8(a, 0))));
         }},

        // pixels
        {"VESABOX",
         [](G& g, const Args& a) {
             if (a.size() == 5) g.VESABOX(u16(a, 0), u16(a, 1), u16(a, 2), u16(a, 3), u8(a, 4));
             return nil();
         }},
        {"VESALINE",
         [](G& g, const Args& a) {
             if (a.size() == 5) g.VESALINE(u16(a, 0), u16(a, 1), u16(a, 2), u16(a, 3), u8(a, 4));
             return nil();
         }},
        {"VESASETARE",
         [](G& g, const Args& a) {
             if (a.size() == 5) g.VESASETARE(u16(a, 0), u16(a, 1), u16(a, 2), u16(a, 3), u8(a, 4));
             return nil();
         }},
        {"VESAPIXEL",
         [](G& g, const Args& a) {
             if (a.size() == 3) g.VESAPIXEL(u16(a, 0), u16(a, 1), u8(a, 2));
             return nil();
         }},
        {"VESAGETPIX",
         [](G& g, const Args& a) { return a.size() == 2 ? number(g.VESAGETPIX(u16(a, 0), u16(a, 1))) : nil(); }},
        {"READDOT", [](G& g, const Args& a) { return number(g.READDOT(u16(a, 0), u16(a, 1))); }},
        {"ALLPLANES", [](G& g, const Args&) { return g.ALLPLANES(), nil(); }},

        // text and fonts
        {"VESAWRITEA",
         [](G& g, const Args& a) {
             if (a.size() >= 5)
                 g.VESAWRITEA(u16(a, 0), u16(a, 1), str(a, 2), u8(a, 3), u8(a, 4), optInteger(a, 5), integerOr(a, 6, 8),
                              integerOr(a, 7, 1), integerOr(a, 8, 1));
             return nil();
         }},
        {"VESASETFON",
         [](G& g, const Args& a) {
             return number(g.VESASETFON(a.size() == 1 ? std::optional<int>(integer(a, 0)) : std::nullopt));
         }},
        {"VESALOADFO", [](G& g, const Args& a) { return number(g.VESALOADFO(str(a, 0))); }},
        {"VESASHOWIC", [](G& g, const Args& a) { return g.VESASHOWIC(u16(a, 0), u16(a, 1), str(a, 2)), nil(); }},
        {"SHOWICO", [](G& g, const Args& a) { return g.SHOWICO(str(a, 0), u16(a, 1), u16(a, 2)), nil(); }},

        // boxes
        {"OTHERBOX",
         [](G& g, const Args& a) {
             return g.OTHERBOX(boxArgs(a), integerOr(a, 8, 10), integerOr(a, 9, 10), optInteger(a, 10)), nil();
         }},
        {"EXPLODEBOX", [](G& g, const Args& a) { return g.EXPLODEBOX(boxArgs(a), logicalOr(a, 8, true)), nil(); }},

        // display start, scrolling, palette
        {"GTSTART",
         [](G& g, const Args& a) {
             if (a.size() == 2) g.GTSTART(u16(a, 0), u16(a, 1));
             return nil();
         }},
        {"VESASTART",
         [](G& g, const Args& a) {
             if (a.size() == 2) g.VESASTART(u16(a, 0), u16(a, 1));
             return nil();
         }},
        {"SMOOTHSCRL",
         [](G& g, const Args& a) {
             if (a.size() == 2) g.SMOOTHSCRL(u16(a, 0), u16(a, 1));
             return nil();
         }},
        {"SETPALETTE",
         [](G& g, const Args& a) {
             if (a.size() == 3) g.SETPALETTE(str(a, 0), u16(a, 1), u16(a, 2));
             return nil();
         }},
        {"GETPALETTE",
         [](G& g, const Args& a) { return a.size() == 2 ? Value(g.GETPALETTE(u16(a, 0), u16(a, 1))) : nil(); }},
        {"PALETTESTR", [](G& g, const Args&) { return Value(g.PALETTESTR()); }},
        {"SETDAC",
         [](G& g, const Args& a) {
             if (a.size() == 1) g.SETDAC(str(a, 0));
             return nil();
         }},
        {"DACSCALE", [](G&, const Args& a) { return a.size() == 1 ? Value(G::DACSCALE(str(a, 0))) : nil(); }},

        // regions
        {"SAVESCREEN",
         [](G& g, const Args& a) {
             return Value(g.SAVESCREEN(optInteger(a, 0), optInteger(a, 1), optInteger(a, 2), optInteger(a, 3)));
         }},
        {"RESTSCREEN",
         [](G& g, const Args& a) {
             g.RESTSCREEN(optInteger(a, 0), optInteger(a, 1), optInteger(a, 2), optInteger(a, 3), str(a, 4),
                          logicalOr(a, 5, true));
             return nil();
         }},
        {"DELSCREEN", [](G& g, const Args& a) { return a.size() == 1 ? number(g.DELSCREEN(str(a, 0))) : nil(); }},
        {"ISGTACTIVE", [](G& g, const Args&) { return Value(g.ISGTACTIVE()); }},

        // mouse
        {"MOUSECURSO",
         [](G& g, const Args& a) {
             return Value(g.MOUSECURSO(a.size() == 1 ? std::optional<bool>(logical(a, 0)) : std::nullopt));
         }},
        {"ISMOUSE", [](G& g, const Args&) { return Value(g.ISMOUSE()); }},
        {"MOUSEBUTTN", [](G& g, const Args&) { return number(g.MOUSEBUTTN()); }},
        {"MOUSEX",
         [](G& g, const Args& a) {
             return number(g.MOUSEX(a.size() == 1 ? std::optional<uint16_t>(u16(a, 0)) : std::nullopt));
         }},
        {"MOUSEY",
         [](G& g, const Args& a) {
             return number(g.MOUSEY(a.size() == 1 ? std::optional<uint16_t>(u16(a, 0)) : std::nullopt));
         }},
        {"MOUSESHAPE", [](G& g, const Args& a) { return g.MOUSESHAPE(integer(a, 0)), nil(); }},
        {"MOUSEIN",
         [](G& g,
            const Args& a) { return Value(a.size() == 4 && g.MOUSEIN(u16(a, 0), u16(a, 1), u16(a, 2), u16(a, 3))); }},

        // timing, sound, random numbers
        {"ISSOUND",
         [](G& g,
            const Args&
                a) { return Value(g.ISSOUND(a.size() == 1 ? std::optional<bool>(logical(a, 0)) : std::nullopt)); }},
        {"NRANDOM", [](G& g, const Args& a) { return number(g.NRANDOM(uint32_t(uint64_t(num(a, 0))))); }},
        {"TICKDELAY", [](G& g, const Args& a) { return g.TICKDELAY(num(a, 0)), nil(); }},
    };
    return functions;
}

std::string canonical(std::string_view name) {
    std::string upper(name.substr(0, 10));
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

bool isCallable(std::string_view name) { return table().count(canonical(name)) != 0; }

std::optional<platform::Value> callFunction(GraphicsTerminal& gt, std::string_view name,
                                            const std::vector<platform::Value>& args) {
    auto it = table().find(canonical(name));
    if (it == table().end()) return std::nullopt;
    return it->second(gt, args);
}

std::vector<std::string_view> callableNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, fn] : table()) names.push_back(name);
    return names;
}

}  // namespace terminal
