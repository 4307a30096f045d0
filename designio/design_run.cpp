/*
 * Interprets a Program's statements on the run time. Boxes, lines and SAYs are painted at once;
 * GETs are collected in getList_ until a Read statement hands them to readmodal. Variables live in
 * context_.variables, keyed by name in capitals. slots_ points at them in declaration order, and
 * GETs read and write through those pointers, so SAY, WHEN and VALID expressions see the values
 * being edited. An expression that fails becomes a RunError naming the entity. clipperLiteral
 * turns values back into Clipper source text for report.
 */
#include "designio/design_run.h"

#include <memory>

#include "platform/form.h"
#include "platform/lexer.h"
#include "platform/picture.h"
#include "platform/strings.h"

namespace designio {

namespace {

using platform::Value;

// Where an error happened: "entity 3 (cCode)".
std::string where(const Statement& s, const Program& program) {
    // The entity number is always given. The variable's name is added only for a Say/Get whose
    // variable has a name.
    std::string text = "entity " + std::to_string(s.entity);
    if (s.kind == Statement::Kind::SayGet && !program.variables[s.variable].name.empty())
        text += " (" + program.variables[s.variable].name + ")";
    return text;
}

// What DEVOUT shows for a value.
std::string shown(const Value& v) {
    switch (v.type()) {
    case Value::Type::String: return v.string();
    // str keeps the number's own width, so the text may start with blanks.
    case Value::Type::Number: return platform::str(v.numeric());  // with its own width
    case Value::Type::Date: return platform::dtoc(v.date());
    case Value::Type::Logical: return v.logical() ? "T" : "F";
    case Value::Type::Nil: return "NIL";
    case Value::Type::Array: return platform::transform(v, "");
    }
    return {};
}

std::optional<std::string_view> colourClause(const Statement& s) {
    // Without a COLOR clause this gives nullopt. The view points into the Statement, which is held
    // by program_.
    if (!s.colour) return std::nullopt;
    return std::string_view(*s.colour);
}

}  // namespace

DesignRun::DesignRun(platform::Runtime& rt, const Program& program) : rt_(rt), program_(program) {
    // LOCAL name := value, in order: a later declaration of a name replaces
    // the value, as the line runs later.
    for (const designio::Variable& v : program_.variables) {
        // operator[] creates the slot or reuses it by the capitalised name. Two variables whose
        // names differ only in case share one slot: both entries of slots_ point at it, and the
        // later initial value wins.
        Value& slot = context_.variables[platform::upper(v.name)];
        slot = v.initial;
        slots_.push_back(&slot);
    }
    // The lambdas capture this. DesignRun cannot be copied, so the captured pointer stays this
    // object.
    context_.secondsSinceMidnight = [this] { return rt_.clock().seconds(); };
    context_.functions["LASTKEY"] = [this](const std::vector<Value>&) { return Value(rt_.keyboard().lastkey()); };
    context_.functions["READVAR"] = [this](const std::vector<Value>&) {
        // active_ is set only while condition runs, so READVAR gives "" in a SAY expression.
        return Value(active_ ? platform::upper(active_->name()) : std::string());
    };
}

bool DesignRun::setField(std::string_view field, const Value& value) {
    bool found = false;
    for (size_t i = 0; i < program_.variables.size(); ++i) {
        const designio::Variable& v = program_.variables[i];
        // Every variable bound to the field is set, not just the first. Names are compared with
        // sameName.
        if (v.field.empty() || !platform::sameName(v.field, field)) continue;
        found = true;
        Value start = value;
        // Example: initial is 10 blanks and value is "abc", so the start is "abc" padded to 10.
        // Longer strings and values that are not strings are stored unchanged.
        if (value.isString() && v.initial.isString() && value.string().size() < v.initial.string().size())
            start = Value(platform::padr(value.string(), long(v.initial.string().size())));
        *slots_[i] = start;
    }
    return found;
}

void DesignRun::run() {
    for (const Statement& s : program_.statements) execute(s);
}

Value DesignRun::evaluate(const Statement& s, const std::string& clause, const std::string& text) {
    platform::ExprResult result = platform::evaluateExpression(text, context_);
    // The failure stops run() at this statement. The message has the form "entity 3 (cCode): SAY
    // text: reason".
    if (!result.ok) throw RunError(where(s, program_) + ": " + clause + " " + text + ": " + result.error);
    return result.value;
}

bool DesignRun::condition(const Statement& s, const char* clause, const platform::Expression& expression,
                          const std::string& text, platform::Get& get) {
    // READVAR reads active_, so it must point at the GET only while the expression is evaluated.
    active_ = &get;
    platform::ExprResult result = expression.evaluate(context_);
    active_ = nullptr;
    const std::string at = where(s, program_) + ": " + clause + " " + text + ": ";
    if (!result.ok) throw RunError(at + result.error);
    // Any result that is not logical is an error, even when it was evaluated without trouble.
    if (!result.value.isLogical()) throw RunError(at + "the result is not a logical value");
    return result.value.logical();
}

void DesignRun::execute(const Statement& s) {
    platform::Screen& screen = rt_.screen();
    switch (s.kind) {
    case Statement::Kind::Box:
        screen.dispbox(s.top, s.left, s.bottom, s.right, std::string_view(s.frame), colourClause(s));
        break;
    case Statement::Kind::Say:
    case Statement::Kind::HorizontalLine:
        // An empty SAY still calls say with "", which moves the cursor to the SAY's place.
        screen.say(s.top, s.left, s.say.empty() ? std::string() : shown(evaluate(s, "SAY", s.say)), colourClause(s));
        break;
    case Statement::Kind::VerticalLine:
        // One say per row from top to bottom inclusive. When bottom is less than top, nothing is
        // painted.
        for (long row = s.top; row <= s.bottom; ++row) screen.say(int(row), s.left, s.say, colourClause(s));
        break;
    case Statement::Kind::SayGet: {
        screen.say(s.top, s.left, s.say.empty() ? std::string() : shown(evaluate(s, "SAY", s.say)), colourClause(s));
        // The GET follows the SAY one column after its end.
        const int row = screen.row(), col = screen.col() + 1;
        Value* slot = slots_[s.variable];
        // The getter and setter go through the slot pointer, so the edited value is the one
        // expressions and values() see.
        platform::GetVar var([slot] { return *slot; }, [slot](const Value& v) { *slot = v; });
        platform::GetCheck when, valid;
        if (!s.when.empty()) {
            // The expression is compiled once. The shared_ptr lets the closure be copied. s is
            // captured by reference because it lives in program_, which the closures must not
            // outlive.
            auto expression = std::make_shared<platform::Expression>(s.when);
            when = [this, &s, expression](platform::Get& get) {
                return condition(s, "WHEN", *expression, s.when, get);
            };
        }
        if (!s.valid.empty()) {
            auto expression = std::make_shared<platform::Expression>(s.valid);
            valid = [this, &s, expression](platform::Get& get) {
                return condition(s, "VALID", *expression, s.valid, get);
            };
        }
        // The GET is only queued here; nothing can be edited until a Read statement runs.
        platform::addGet(rt_, getList_, row, col, std::move(var), program_.variables[s.variable].name, s.picture,
                         std::move(valid), std::move(when));
        break;
    }
    case Statement::Kind::Read:
        // The list is cleared after the read, so the next READ sees only GETs created after this
        // one.
        platform::readmodal(rt_, getList_);
        getList_.clear();
        break;
    case Statement::Kind::SetColor:
        if (s.colour) screen.setcolor(*s.colour);
        break;
    case Statement::Kind::FrameTo:
        screen.dispbox(s.top, s.left, s.bottom, s.right, std::string_view(s.frame), colourClause(s));
        break;
    // A scroll of the region blanks it.
    case Statement::Kind::Clear: screen.scroll(s.top, s.left, s.bottom, s.right); break;
    }
}

std::vector<Value> DesignRun::values() const {
    std::vector<Value> out;
    out.reserve(slots_.size());
    for (const Value* slot : slots_) out.push_back(*slot);
    return out;
}

std::string DesignRun::report() const {
    std::string out;
    for (size_t i = 0; i < slots_.size(); ++i)
        out += program_.variables[i].name + " = " + clipperLiteral(*slots_[i]) + "\n";
    return out;
}

std::string clipperLiteral(const Value& value) {
    switch (value.type()) {
    case Value::Type::Nil: return "NIL";
    case Value::Type::Logical: return value.logical() ? ".T." : ".F.";
    case Value::Type::Date: return "CTOD(\"" + platform::dtoc(value.date()) + "\")";
    case Value::Type::Number: {
        // Its own width, or the default one when the digits do not fit it.
        platform::Number n = value.numeric();
        std::string text = platform::str(n);
        // Asterisks mean the digits overflowed the width. A width of 0 asks str for its default
        // width. ltrim then removes the leading blanks, e.g. "        42" becomes "42".
        if (text.find('*') != std::string::npos) {
            n.width = 0;
            text = platform::str(n);
        }
        return platform::ltrim(text);
    }
    case Value::Type::Array: {
        std::string text = "{";
        // Arrays are written recursively, e.g. {1, "a", {.T.}}.
        for (size_t i = 0; i < value.array().size(); ++i) text += (i ? ", " : "") + clipperLiteral(value.array()[i]);
        return text + "}";
    }
    case Value::Type::String: break;
    }
    const std::string& s = value.string();
    auto control = [](char c) { return uint8_t(c) < 32 || uint8_t(c) == 127; };
    bool anyControl = false;
    for (char c : s) anyControl = anyControl || control(c);
    // Double quotes are used when possible, then single quotes. Example: a"b becomes 'a"b'. The
    // empty string becomes "".
    if (!anyControl && s.find('"') == std::string::npos) return "\"" + s + "\"";
    if (!anyControl && s.find('\'') == std::string::npos) return "'" + s + "'";
    // Pieces: runs of plain characters in double quotes, the others as Chr().
    std::string out, run;
    // Only control characters and double quotes are split out. Example: a TAB b becomes "a" +
    // Chr(9) + "b", and x"y with a TAB becomes "x" + Chr(34) + "y" + Chr(9).
    auto piece = [&out](const std::string& p) { out += (out.empty() ? "" : " + ") + p; };
    for (char c : s) {
        if (control(c) || c == '"') {
            if (!run.empty()) piece("\"" + run + "\"");
            run.clear();
            piece("Chr(" + std::to_string(int(uint8_t(c))) + ")");
        } else {
            run += c;
        }
    }
    if (!run.empty()) piece("\"" + run + "\"");
    return out;
}

}  // namespace designio
