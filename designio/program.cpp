#include "designio/program.h"

#include <map>

#include "designio/entity.h"
#include "platform/strings.h"

namespace designio {

namespace {

std::optional<std::string> colourOf(const Entity& e) {
    if (platform::blank(e.cColor())) return std::nullopt;
    return platform::alltrim(e.cColor());
}

platform::Value initialValue(const Entity& e) {
    std::string_view type = e.cType();
    if (type == "C" || type == "M") return platform::Value(platform::space(e.nSize));
    if (type == "D") return platform::Value(platform::Date{});
    if (type == "L") return platform::Value(false);
    if (type == "N") return platform::Value(0);
    return platform::Value();
}

// A number as the generator writes it in two columns, read back.
long twoColumn(long n) { return long(platform::val(platform::str(double(n), 2))); }

}  // namespace

Program buildProgram(const EntityQueue& queue) {
    Program program;
    std::map<std::string, size_t> byName;  // upper-case name -> variable
    size_t pos = 0;
    for (const Entity& e : queue) {
        ++pos;
        if (e.nKind != EntityKind::SayGet) continue;
        std::string name = platform::alltrim(e.cVar());
        auto [it, added] = byName.try_emplace(platform::upper(name), program.variables.size());
        if (added) program.variables.push_back(Variable{name, initialValue(e), pos});
        else program.variables[it->second].initial = initialValue(e);
    }

    pos = 0;
    for (const Entity& e : queue) {
        ++pos;
        Statement s;
        s.entity = pos;
        s.top = e.nY1;
        s.left = e.nX1;
        s.bottom = e.nY2;
        s.right = e.nX2;
        s.colour = colourOf(e);
        switch (e.nKind) {
        case EntityKind::Scroll:
        case EntityKind::DoubleBox:
        case EntityKind::SingleBox:
            s.kind = Statement::Kind::Box;
            s.frame = frameOf(e.nKind);
            break;
        case EntityKind::HorizontalLine: {
            s.kind = Statement::Kind::Say;
            const long n = twoColumn(e.nX2) - twoColumn(e.nX1) + 1;
            s.say = "Replicate( \"" + std::string(kHorizontalChar) + "\", " + platform::str(double(n), 2) + " )";
            break;
        }
        case EntityKind::Say: {
            s.kind = Statement::Kind::Say;
            s.say = platform::alltrim(e.cText());
            break;
        }
        case EntityKind::VerticalLine:
            s.kind = Statement::Kind::VerticalLine;
            s.say = kVerticalChar;
            break;
        case EntityKind::SayGet:
            s.kind = Statement::Kind::SayGet;
            s.say = platform::alltrim(e.cText());
            s.variable = byName.at(platform::upper(platform::alltrim(e.cVar())));
            s.picture = platform::alltrim(e.cPicture());
            s.when = platform::alltrim(e.cWhen());
            s.valid = platform::alltrim(e.cValid());
            break;
        case EntityKind::Read: s.kind = Statement::Kind::Read; break;
        case EntityKind::DefaultColor: s.kind = Statement::Kind::SetColor; break;
        default: continue;  // not a kind: no statement
        }
        program.statements.push_back(std::move(s));
    }
    return program;
}

}  // namespace designio
