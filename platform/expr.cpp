#include "platform/expr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/expr_functions.h"
#include "platform/lexer.h"
#include "platform/picture.h"
#include "platform/strings.h"

namespace platform {

namespace {

using namespace expr;

// Deeper trees are refused when parsing, so evaluation never runs out of stack.
constexpr int kMaxDepth = 256;

// ---------------------------------------------------------------- tokens

enum class Tok {
    End,
    Number,
    String,
    Logical,
    Nil,
    Name,
    LParen,
    RParen,
    LBrace,
    RBrace,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Power,
    Eq,
    ExactEq,
    NotEq,
    Less,
    LessEq,
    Greater,
    GreaterEq,
    Contains,
    And,
    Or,
    Not,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;  // string contents, or the upper-case name
    double number = 0;
    int decimals = 0;
    int width = 0;  // a number's whole-part columns, 0 for the default
    bool logical = false;
};

// The operators of expressions, by their text.
struct OperatorToken {
    std::string_view text;
    Tok kind;
};
constexpr OperatorToken kOperators[] = {
    {"(", Tok::LParen},   {")", Tok::RParen},  {"{", Tok::LBrace},     {"}", Tok::RBrace}, {",", Tok::Comma},
    {"+", Tok::Plus},     {"-", Tok::Minus},   {"*", Tok::Star},       {"**", Tok::Power}, {"/", Tok::Slash},
    {"%", Tok::Percent},  {"^", Tok::Power},   {"$", Tok::Contains},   {"#", Tok::NotEq},  {"=", Tok::Eq},
    {"==", Tok::ExactEq}, {"!", Tok::Not},     {"!=", Tok::NotEq},     {"<", Tok::Less},   {"<=", Tok::LessEq},
    {"<>", Tok::NotEq},   {">", Tok::Greater}, {">=", Tok::GreaterEq},
};

// Splits the text into tokens with the language's lexer; false with a
// message on a character or literal that expressions do not have.
bool tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    auto operandEnded = [&out] {
        if (out.empty()) return false;
        switch (out.back().kind) {
        case Tok::Number:
        case Tok::String:
        case Tok::Logical:
        case Tok::Nil:
        case Tok::Name:
        case Tok::RParen:
        case Tok::RBrace: return true;
        default: return false;
        }
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t') {
            ++i;
            continue;
        }
        const Lexeme lexeme = lex(s, i, !operandEnded());
        const std::string_view text = s.substr(lexeme.begin, lexeme.end - lexeme.begin);
        i = lexeme.end;
        Token t;
        switch (lexeme.kind) {
        case Lexeme::Number: {
            t.kind = Tok::Number;
            if (text.size() > 2 && (text[1] == 'x' || text[1] == 'X')) {
                double value = 0;
                for (char c : text.substr(2)) value = value * 16 + (isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
                t.number = value;
                break;
            }
            const size_t dot = text.find('.');
            const size_t whole = dot == std::string_view::npos ? text.size() : dot;
            t.decimals = dot == std::string_view::npos ? 0 : int(text.size() - dot - 1);
            t.number = valNumber(text).value;
            // A literal of ten digits or more before the point is as wide as
            // written, and one more without decimals; shorter ones take the
            // default width.
            if (whole >= 10) t.width = int(std::min<size_t>(whole + (t.decimals == 0 ? 1 : 0), 99));
            break;
        }
        case Lexeme::String:
            t.kind = Tok::String;
            t.text = std::string(text.substr(1, text.size() - 2));
            break;
        case Lexeme::Unclosed: error = "unterminated string"; return false;
        case Lexeme::Ident:
            t.text = upper(text);
            t.kind = t.text == "NIL" ? Tok::Nil : Tok::Name;
            break;
        case Lexeme::Logical:
            t.kind = Tok::Logical;
            t.logical = sameName(text, ".T.") || sameName(text, ".Y.");
            break;
        case Lexeme::Operator: {
            // FIELD->NAME (or _FIELD->, FIEL->) is one name: the field of the current work area.
            if (text == "->" && !out.empty() && out.back().kind == Tok::Name &&
                (out.back().text == "FIELD" || out.back().text == "_FIELD" || out.back().text == "FIEL")) {
                size_t next = i;
                while (next < s.size() && (s[next] == ' ' || s[next] == '\t')) ++next;
                if (next < s.size()) {
                    const Lexeme field = lex(s, next, false);
                    if (field.kind == Lexeme::Ident) {
                        out.back().text = "FIELD->" + upper(s.substr(field.begin, field.end - field.begin));
                        i = field.end;
                        continue;
                    }
                }
            }
            if (sameName(text, ".AND."))
                t.kind = Tok::And;
            else if (sameName(text, ".OR."))
                t.kind = Tok::Or;
            else if (sameName(text, ".NOT."))
                t.kind = Tok::Not;
            else {
                const auto* found = std::find_if(std::begin(kOperators), std::end(kOperators),
                                                 [&](const OperatorToken& o) { return o.text == text; });
                if (found == std::end(kOperators)) {
                    error = text.size() == 1 ? "unexpected '" + std::string(text) + "'"
                                             : "'" + std::string(text) + "' is not an expression operator";
                    return false;
                }
                t.kind = found->kind;
            }
            break;
        }
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.kind = Tok::End;
    out.push_back(std::move(end));
    return true;
}

// ---------------------------------------------------------------- tree

enum class NodeKind { Literal, Variable, Call, Array, List, Unary, Binary, And, Or };

struct Node {
    NodeKind kind = NodeKind::Literal;
    Tok op = Tok::End;
    Value value;
    std::string name;
    std::vector<int> kids;
    int depth = 1;
};

}  // namespace

struct Expression::Tree {
    std::vector<Node> nodes;
    int root = -1;
    std::string error;  // syntax error, empty when the text parsed
};

namespace {

class Parser {
public:
    Parser(std::vector<Token> tokens, Expression::Tree& tree) : tokens_(std::move(tokens)), tree_(tree) {}

    bool run() {
        int root = expression();
        if (root < 0) return false;
        if (peek() != Tok::End) return error("unexpected text after the expression");
        tree_.root = root;
        return true;
    }

private:
    Tok peek() const { return tokens_[pos_].kind; }
    const Token& take() { return tokens_[pos_++]; }
    bool error(std::string message) {
        if (tree_.error.empty()) tree_.error = std::move(message);
        return false;
    }

    int add(Node node) {
        for (int kid : node.kids) node.depth = std::max(node.depth, tree_.nodes[size_t(kid)].depth + 1);
        if (node.depth > kMaxDepth) {
            error("expression too complex");
            return -1;
        }
        tree_.nodes.push_back(std::move(node));
        return int(tree_.nodes.size()) - 1;
    }
    int binary(NodeKind kind, Tok op, int lhs, int rhs) {
        Node n;
        n.kind = kind;
        n.op = op;
        n.kids = {lhs, rhs};
        return add(std::move(n));
    }

    // Each level returns a node index, or -1 after noting the error.
    int expression() {
        if (++nesting_ > kMaxDepth) {
            error("expression too complex");
            return -1;
        }
        int result = orLevel();
        --nesting_;
        return result;
    }
    int orLevel() {
        int lhs = andLevel();
        while (lhs >= 0 && peek() == Tok::Or) {
            take();
            int rhs = andLevel();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Or, Tok::Or, lhs, rhs);
        }
        return lhs;
    }
    int andLevel() {
        int lhs = notLevel();
        while (lhs >= 0 && peek() == Tok::And) {
            take();
            int rhs = notLevel();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::And, Tok::And, lhs, rhs);
        }
        return lhs;
    }
    int notLevel() {
        if (peek() == Tok::Not) {
            take();
            if (++nesting_ > kMaxDepth) {
                error("expression too complex");
                return -1;
            }
            int operand = notLevel();
            --nesting_;
            if (operand < 0) return -1;
            Node n;
            n.kind = NodeKind::Unary;
            n.op = Tok::Not;
            n.kids = {operand};
            return add(std::move(n));
        }
        return relation();
    }
    static bool isRelation(Tok t) {
        return t == Tok::Eq || t == Tok::ExactEq || t == Tok::NotEq || t == Tok::Less || t == Tok::LessEq ||
               t == Tok::Greater || t == Tok::GreaterEq || t == Tok::Contains;
    }
    int relation() {
        int lhs = additive();
        while (lhs >= 0 && isRelation(peek())) {
            Tok op = take().kind;
            int rhs = additive();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, op, lhs, rhs);
        }
        return lhs;
    }
    int additive() {
        int lhs = multiplicative();
        while (lhs >= 0 && (peek() == Tok::Plus || peek() == Tok::Minus)) {
            Tok op = take().kind;
            int rhs = multiplicative();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, op, lhs, rhs);
        }
        return lhs;
    }
    int multiplicative() {
        int lhs = power();
        while (lhs >= 0 && (peek() == Tok::Star || peek() == Tok::Slash || peek() == Tok::Percent)) {
            Tok op = take().kind;
            int rhs = power();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, op, lhs, rhs);
        }
        return lhs;
    }
    int power() {
        int lhs = unary();
        while (lhs >= 0 && peek() == Tok::Power) {
            take();
            int rhs = unary();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, Tok::Power, lhs, rhs);
        }
        return lhs;
    }
    int unary() {
        if (peek() == Tok::Minus || peek() == Tok::Plus) {
            Tok op = take().kind;
            if (++nesting_ > kMaxDepth) {
                error("expression too complex");
                return -1;
            }
            int operand = unary();
            --nesting_;
            if (operand < 0) return -1;
            Node n;
            n.kind = NodeKind::Unary;
            n.op = op;
            n.kids = {operand};
            return add(std::move(n));
        }
        return primary();
    }
    // Comma-separated expressions up to `close`; an empty slot is NIL when
    // `emptyIsNil` (function arguments).
    bool list(Tok close, bool emptyIsNil, std::vector<int>& items) {
        if (peek() == close) {
            take();
            return true;
        }
        for (;;) {
            int item;
            if (emptyIsNil && (peek() == Tok::Comma || peek() == close)) {
                item = add(Node{});
            } else {
                item = expression();
            }
            if (item < 0) return false;
            items.push_back(item);
            if (peek() == Tok::Comma) {
                take();
                continue;
            }
            if (peek() == close) {
                take();
                return true;
            }
            return error(close == Tok::RParen ? "')' expected" : "'}' expected");
        }
    }
    int primary() {
        const Token& t = take();
        Node n;
        switch (t.kind) {
        case Tok::Number: n.value = Value(Number{t.number, t.decimals, t.width}); return add(std::move(n));
        case Tok::String: n.value = Value(t.text); return add(std::move(n));
        case Tok::Logical: n.value = Value(t.logical); return add(std::move(n));
        case Tok::Nil: return add(std::move(n));
        case Tok::LParen:
            n.kind = NodeKind::List;
            if (peek() == Tok::RParen) {
                error("empty parentheses");
                return -1;
            }
            if (!list(Tok::RParen, false, n.kids)) return -1;
            return add(std::move(n));
        case Tok::LBrace:
            n.kind = NodeKind::Array;
            if (!list(Tok::RBrace, false, n.kids)) return -1;
            return add(std::move(n));
        case Tok::Name:
            n.name = t.text;
            if (peek() == Tok::LParen) {
                take();
                n.kind = NodeKind::Call;
                if (!list(Tok::RParen, true, n.kids)) return -1;
            } else {
                n.kind = NodeKind::Variable;
            }
            return add(std::move(n));
        case Tok::End: error("unexpected end of the expression"); return -1;
        default: error("operand expected"); return -1;
        }
    }

    std::vector<Token> tokens_;
    Expression::Tree& tree_;
    size_t pos_ = 0;
    int nesting_ = 0;
};

bool isConditional(const std::string& name) { return name == "IIF" || name == "IF"; }

// ---------------------------------------------------------------- evaluation

class Evaluator {
public:
    Evaluator(const Expression::Tree& tree, const ExprContext& context) : tree_(tree), context_(context) {}

    Value eval(int index) {
        const Node& n = tree_.nodes[size_t(index)];
        switch (n.kind) {
        case NodeKind::Literal: return n.value;
        case NodeKind::Variable: {
            auto it = context_.variables.find(n.name);
            if (it == context_.variables.end()) fail("variable does not exist: " + n.name);
            return it->second;
        }
        case NodeKind::List: {
            Value last;
            for (int kid : n.kids) last = eval(kid);
            return last;
        }
        case NodeKind::Array: {
            Array items;
            items.reserve(n.kids.size());
            for (int kid : n.kids) items.push_back(eval(kid));
            return Value(std::move(items));
        }
        case NodeKind::Call: return call(n);
        case NodeKind::Unary: return unary(n.op, eval(n.kids[0]));
        case NodeKind::And:
        case NodeKind::Or: {
            Value lhs = eval(n.kids[0]);
            const char* op = n.kind == NodeKind::And ? ".AND." : ".OR.";
            if (!lhs.isLogical()) fail(std::string("argument error ") + op);
            if (n.kind == NodeKind::And && !lhs.logical()) return Value(false);
            if (n.kind == NodeKind::Or && lhs.logical()) return Value(true);
            Value rhs = eval(n.kids[1]);
            if (!rhs.isLogical()) fail(std::string("argument error ") + op);
            return Value(rhs.logical());
        }
        case NodeKind::Binary: return binary(n.op, eval(n.kids[0]), eval(n.kids[1]));
        }
        fail("bad expression");
    }

private:
    Value call(const Node& n) {
        if (isConditional(n.name)) {
            if (n.kids.size() != 3) fail("argument error " + n.name);
            Value test = eval(n.kids[0]);
            if (!test.isLogical()) fail("argument error " + n.name);
            return eval(n.kids[test.logical() ? 1 : 2]);
        }
        auto it = builtins().find(n.name);
        if (it == builtins().end()) {
            auto own = context_.functions.find(n.name);
            if (own == context_.functions.end() || !own->second) fail("undefined function: " + n.name);
            Args args;
            args.reserve(n.kids.size());
            for (int kid : n.kids) args.push_back(eval(kid));
            return own->second(args);
        }
        const Builtin& fn = it->second;
        if (int(n.kids.size()) < fn.minArgs || int(n.kids.size()) > fn.maxArgs) fail("argument error " + n.name);
        Args args;
        args.reserve(n.kids.size());
        for (int kid : n.kids) args.push_back(eval(kid));
        return fn.call(args, context_);
    }

    static Value unary(Tok op, const Value& v) {
        if (op == Tok::Not) {
            if (!v.isLogical()) fail("argument error .NOT.");
            return Value(!v.logical());
        }
        if (!v.isNumber()) fail(op == Tok::Minus ? "argument error -" : "argument error +");
        if (op == Tok::Plus) return v;
        double r = -v.number();
        if (r == 0) r = 0;
        return Value(Number{r, v.decimals(), 0});  // a negated number takes the default width
    }

    // A computed number: the default width.
    static Value number(double r, int decimals) { return Value(Number{r, std::min(decimals, 15), 0}); }
    // A whole number as the language keeps one: no decimals, within 32 bits.
    static bool isInteger(const Value& v) {
        const double n = v.number();
        return v.decimals() == 0 && n == std::trunc(n) && n >= -2147483648.0 && n <= 2147483647.0;
    }

    Value binary(Tok op, const Value& a, const Value& b) const {
        switch (op) {
        case Tok::Plus:
            if (a.isString() && b.isString()) {
                if (a.string().size() + b.string().size() > kMaxStringLength) fail("string overflow");
                return Value(a.string() + b.string());
            }
            if (a.isNumber() && b.isNumber())
                return number(a.number() + b.number(), std::max(a.decimals(), b.decimals()));
            if (a.isDate() && b.isNumber()) return makeDate(double(a.date().julian) + std::trunc(b.number()));
            if (a.isNumber() && b.isDate()) return makeDate(double(b.date().julian) + std::trunc(a.number()));
            fail("argument error +");
        case Tok::Minus:
            if (a.isString() && b.isString()) {
                // Trailing blanks of the left operand move to the end.
                if (a.string().size() + b.string().size() > kMaxStringLength) fail("string overflow");
                std::string lhs = rtrim(a.string());
                size_t blanks = a.string().size() - lhs.size();
                return Value(lhs + b.string() + std::string(blanks, ' '));
            }
            if (a.isNumber() && b.isNumber())
                return number(a.number() - b.number(), std::max(a.decimals(), b.decimals()));
            if (a.isDate() && b.isDate()) return Value(long(a.date().julian) - long(b.date().julian));
            if (a.isDate() && b.isNumber()) return makeDate(double(a.date().julian) - std::trunc(b.number()));
            fail("argument error -");
        case Tok::Star:
            if (!a.isNumber() || !b.isNumber()) fail("argument error *");
            return number(a.number() * b.number(), a.decimals() + b.decimals());
        case Tok::Slash:
            if (!a.isNumber() || !b.isNumber()) fail("argument error /");
            if (b.number() == 0) fail("zero divisor");
            {
                // Whole numbers that divide evenly give a whole number.
                const double q = a.number() / b.number();
                if (isInteger(a) && isInteger(b) && std::fmod(a.number(), b.number()) == 0) return number(q, 0);
                return number(q, kDefaultDecimals);
            }
        case Tok::Percent:
            if (!a.isNumber() || !b.isNumber()) fail("argument error %");
            if (b.number() == 0) fail("zero divisor");
            return number(std::fmod(a.number(), b.number()), std::max(a.decimals(), b.decimals()));
        case Tok::Power:
            if (!a.isNumber() || !b.isNumber()) fail("argument error **");
            return number(std::pow(a.number(), b.number()), kDefaultDecimals);
        case Tok::Eq: return Value(equalTest(a, b, matchOf(false, context_.exact), "="));
        case Tok::ExactEq: return Value(equalTest(a, b, StringMatch::Exact, "=="));
        case Tok::NotEq: return Value(!equalTest(a, b, matchOf(false, context_.exact), "!="));
        case Tok::Less: return Value(compare(a, b, matchOf(false, context_.exact), "<") < 0);
        case Tok::LessEq: return Value(compare(a, b, matchOf(false, context_.exact), "<=") <= 0);
        case Tok::Greater: return Value(compare(a, b, matchOf(false, context_.exact), ">") > 0);
        case Tok::GreaterEq: return Value(compare(a, b, matchOf(false, context_.exact), ">=") >= 0);
        case Tok::Contains:
            if (!a.isString() || !b.isString()) fail("argument error $");
            return Value(!a.string().empty() && b.string().find(a.string()) != std::string::npos);
        default: fail("bad operator");
        }
    }

    const Expression::Tree& tree_;
    const ExprContext& context_;
};

}  // namespace

Expression::Expression(std::string_view text) : tree_(std::make_unique<Tree>()) {
    std::vector<Token> tokens;
    std::string error;
    if (!tokenize(text, tokens, error)) {
        tree_->error = error.empty() ? "syntax error" : error;
        return;
    }
    Parser parser(std::move(tokens), *tree_);
    if (!parser.run() && tree_->error.empty()) tree_->error = "syntax error";
}

Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

bool Expression::syntaxOk() const { return tree_->error.empty() && tree_->root >= 0; }

const std::string& Expression::syntaxError() const { return tree_->error; }

ExprCheck Expression::check(const ExprContext& context) const {
    if (!syntaxOk()) return ExprCheck::SyntaxError;
    for (const Node& n : tree_->nodes) {
        if (n.kind == NodeKind::Variable && !context.variables.contains(n.name)) return ExprCheck::UnknownName;
        if (n.kind == NodeKind::Call && !isConditional(n.name) && !builtins().contains(n.name) &&
            !context.functions.contains(n.name))
            return ExprCheck::UnknownName;
    }
    return ExprCheck::Valid;
}

ExprResult Expression::evaluate(const ExprContext& context) const {
    ExprResult result;
    if (!syntaxOk()) {
        result.error = "syntax error: " + tree_->error;
        return result;
    }
    try {
        Evaluator evaluator(*tree_, context);
        result.value = evaluator.eval(tree_->root);
        result.ok = true;
    } catch (const EvalError& e) {
        result.error = e.message;
    } catch (const std::exception& e) {
        result.error = e.what();
    } catch (...) {
        result.error = "evaluation failed";
    }
    if (!result.ok) result.value = Value();
    return result;
}

ExprCheck checkExpression(std::string_view text, const ExprContext& context) { return Expression(text).check(context); }

ExprResult evaluateExpression(std::string_view text, const ExprContext& context) {
    return Expression(text).evaluate(context);
}

}  // namespace platform
