#include "designio/table_binding.h"

#include <algorithm>

#include "platform/lexer.h"
#include "platform/strings.h"

namespace designio {

namespace {

// The digits a numeric picture puts after the point; nothing when the
// picture is no plain template of a number.
std::optional<int> pictureDecimals(std::string_view picture) {
    if (picture.starts_with('@')) {
        const size_t blank = picture.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        picture = picture.substr(blank + 1);
    }
    if (picture.empty() || picture.find_first_not_of("9#.,$*") != std::string_view::npos) return std::nullopt;
    const size_t dot = picture.find('.');
    return dot == std::string_view::npos ? 0 : int(picture.size() - dot - 1);
}

std::string typeName(const platform::TableField& f) {
    std::string text(1, f.type);
    text += " " + std::to_string(f.length);
    if (f.type == 'N' && f.decimals > 0) text += "," + std::to_string(f.decimals);
    return text;
}

}  // namespace

bool startsWithAlias(std::string_view name) {
    return name.size() >= kFieldAlias.size() && platform::sameName(name.substr(0, kFieldAlias.size()), kFieldAlias);
}

std::optional<std::string> boundField(std::string_view name) {
    if (!startsWithAlias(name)) return std::nullopt;
    const std::string_view field = name.substr(kFieldAlias.size());
    if (field.empty() || field.size() > kFieldNameWidth || !platform::isIdentifier(field)) return std::nullopt;
    return platform::upper(field);
}

std::string boundName(std::string_view field) { return std::string(kFieldAlias) + platform::upper(field); }

std::string fieldPicture(const platform::TableField& field, long room) {
    switch (field.type) {
    case 'C': return field.length > room ? "@S" + std::to_string(std::max(room, 1L)) : std::string();
    case 'M': return "@S" + std::to_string(std::max(room, 1L));
    case 'N':
        if (field.decimals > 0)
            return std::string(size_t(field.length - field.decimals - 1), '9') + "." +
                   std::string(size_t(field.decimals), '9');
        return std::string(size_t(field.length), '9');
    default: return {};
    }
}

long fieldColumns(const platform::TableField& field, long room) {
    switch (field.type) {
    case 'C': return std::min(field.length, room);
    case 'M': return room;
    case 'N': return field.length;
    case 'D': return 8;
    case 'L': return 1;
    default: return field.length;
    }
}

long fieldSize(const platform::TableField& field, long room) {
    switch (field.type) {
    case 'C':
    case 'N': return field.length;
    case 'M': return room;
    default: return 0;
    }
}

std::string fieldLabel(std::string_view name) {
    std::string label = platform::lower(name);
    for (char& c : label)
        if (c == '_') c = ' ';
    if (!label.empty()) label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

Entity boundSayGet(int y, int x, std::string_view label, const platform::TableField& field, long room) {
    const std::string text = "\"" + std::string(label) + "\"";
    return makeSayGet(y, x, text, label, "", platform::padr(boundName(field.name), long(kVarWidth)),
                      std::string(1, field.type), platform::padr(fieldPicture(field, room), long(kPictureWidth)),
                      platform::space(long(kWhenWidth)), platform::space(long(kValidWidth)), fieldSize(field, room));
}

std::vector<Finding> checkAgainstTable(const EntityQueue& queue, const platform::TableStructure& table) {
    std::vector<Finding> found;
    auto error = [&](size_t pos, std::string m) { found.push_back({Finding::Severity::Error, pos, std::move(m)}); };
    auto warning = [&](size_t pos, std::string m) { found.push_back({Finding::Severity::Warning, pos, std::move(m)}); };
    size_t pos = 0;
    for (const Entity& e : queue) {
        ++pos;
        if (e.nKind != EntityKind::SayGet) continue;
        const std::optional<std::string> name = boundField(platform::alltrim(e.cVar()));
        if (!name) continue;
        const platform::TableField* f = table.field(*name);
        if (!f) {
            error(pos, "field " + *name + " is not in the table");
            continue;
        }
        if (!f->offered()) {
            warning(pos,
                    "field " + *name + " is of type " + std::string(1, f->type) + ", which a screen does not edit");
            continue;
        }
        const std::string type = platform::upper(platform::alltrim(e.cType()));
        if (type != std::string(1, f->type)) {
            warning(pos, "type " + type + " differs from the table's " + typeName(*f));
            continue;
        }
        if ((f->type == 'C' || f->type == 'N') && e.nSize != f->length)
            warning(pos, "size " + std::to_string(e.nSize) + " differs from the table's " + typeName(*f));
        if (f->type == 'N') {
            const std::string picture = platform::alltrim(e.cPicture());
            if (auto decimals = pictureDecimals(picture); decimals && *decimals != f->decimals)
                warning(pos, "picture \"" + picture + "\" has " + std::to_string(*decimals) +
                                 " decimals; the table's " + typeName(*f) + " has " + std::to_string(f->decimals));
        }
    }
    return found;
}

}  // namespace designio
