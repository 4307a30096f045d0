// The design's generated function run on the run time, statement by
// statement: the boxes, lines and SAYs painted through the screen layer, the
// GETs created and READ with the form system, WHEN and VALID (and the SAY
// expressions) evaluated with the function's variables in scope by name.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "designio/program.h"
#include "platform/expr.h"
#include "platform/form.h"
#include "platform/runtime.h"

namespace designio {

// An expression the run cannot evaluate: the compiled program would stop
// with a run-time error there. The message names the entity and the
// expression.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DesignRun {
public:
    DesignRun(platform::Runtime& rt, const Program& program);
    DesignRun(const DesignRun&) = delete;
    DesignRun& operator=(const DesignRun&) = delete;

    // Starts the Say/Gets bound to `field` (FIELD->NAME) with `value`, before
    // run(); a string shorter than the field's blank start is padded to it,
    // so a memo's GET has room to type. False when no Say/Get is bound to it.
    bool setField(std::string_view field, const platform::Value& value);

    // Runs the function to its RETURN. Throws RunError.
    void run();

    // The variables' current values, in declaration order.
    std::vector<platform::Value> values() const;

    // "name = literal" for each variable, in declaration order, one per line.
    std::string report() const;

private:
    void execute(const Statement& s);
    platform::Value evaluate(const Statement& s, const std::string& clause, const std::string& text);
    bool condition(const Statement& s, const char* clause, const platform::Expression& expression,
                   const std::string& text, platform::Get& get);

    platform::Runtime& rt_;
    const Program& program_;
    // The variables live in the evaluator's context, so an expression sees
    // their current values; slots_ points at them in declaration order.
    platform::ExprContext context_;
    std::vector<platform::Value*> slots_;
    platform::GetList getList_;
    const platform::Get* active_ = nullptr;  // the field whose WHEN or VALID runs
};

// A value as a Clipper literal: "text" (or 'text', or pieces joined with
// Chr()), 42, 3.50, .T., CTOD("02/03/26"), NIL.
std::string clipperLiteral(const platform::Value& value);

}  // namespace designio
