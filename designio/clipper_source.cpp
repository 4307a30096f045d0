#include "designio/clipper_source.h"

#include <array>

namespace designio {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; }
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

constexpr std::array<std::string_view, 17> kTwoCharOperators = {
    ":=", "==", "!=", "<>", "<=", ">=", "->", "++", "--", "+=", "-=", "*=", "/=", "%=", "^=", "**", "::",
};

// Words after which "[" opens a string rather than a subscript.
constexpr std::array<std::string_view, 16> kWordsBeforeStrings = {
    "SAY", "PICTURE", "COLOR", "WHEN", "VALID", "TO", "RETURN", "BOX",
    "PROMPT", "MESSAGE", "RANGE", "CASE", "WHILE", "IF", "ELSEIF", "STORE",
};

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    }
    return true;
}

bool isKeyword(std::string_view word, std::string_view keyword) {
    const size_t least = keyword.size() < 4 ? keyword.size() : 4;
    return word.size() >= least && word.size() <= keyword.size() && sameName(word, keyword.substr(0, word.size()));
}

std::string_view SourceReader::contents(const Token& t) const {
    std::string_view s = text(t);
    if (t.kind == Token::String) return s.substr(1, s.size() - 2);
    if (t.kind == Token::Unclosed) return s.substr(1);
    return s;
}

std::string SourceReader::join(const SourceStatement& s, size_t first, size_t last) const {
    std::string out;
    for (size_t k = first; k < last; ++k) {
        if (k > first) {
            std::string_view gap = src_.substr(s.tokens[k - 1].end, s.tokens[k].begin - s.tokens[k - 1].end);
            bool plain = gap.find_first_not_of(" \t") == std::string_view::npos;
            if (plain) out += gap;
            else out += ' ';
        }
        out += text(s.tokens[k]);
    }
    return out;
}

void SourceReader::skipLine() {
    size_t end = src_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? src_.size() : end;
}

void SourceReader::skipBlockComment() {
    size_t end = src_.find("*/", pos_ + 2);
    size_t stop = end == std::string_view::npos ? src_.size() : end + 2;
    for (size_t i = pos_; i < stop; ++i) {
        if (src_[i] == '\n') ++line_;
    }
    pos_ = stop;
}

// After a ";": true when only blanks and comments follow on its line.
bool SourceReader::continuationFollows(size_t at) const {
    while (at < src_.size()) {
        char c = src_[at];
        if (c == '\n') return true;
        if (isBlank(c)) {
            ++at;
            continue;
        }
        std::string_view rest = src_.substr(at, 2);
        if (rest == "&&" || rest == "//") return true;
        if (rest == "/*") {
            size_t end = src_.find("*/", at + 2);
            if (end == std::string_view::npos) return true;
            std::string_view comment = src_.substr(at, end - at);
            if (comment.find('\n') != std::string_view::npos) return true;
            at = end + 2;
            continue;
        }
        return false;
    }
    return true;
}

Token SourceReader::lexToken(const std::vector<Token>& before) {
    const size_t begin = pos_;
    const size_t n = src_.size();
    const char c = src_[pos_];
    auto make = [&](Token::Kind kind) { return Token{kind, begin, pos_}; };

    if (isIdentStart(c)) {
        while (pos_ < n && isIdentChar(src_[pos_])) ++pos_;
        return make(Token::Ident);
    }
    if (isDigit(c) || (c == '.' && pos_ + 1 < n && isDigit(src_[pos_ + 1]))) {
        if (c == '0' && pos_ + 2 < n && (src_[pos_ + 1] == 'x' || src_[pos_ + 1] == 'X') && isHexDigit(src_[pos_ + 2])) {
            pos_ += 2;
            while (pos_ < n && isHexDigit(src_[pos_])) ++pos_;
            return make(Token::Number);
        }
        while (pos_ < n && isDigit(src_[pos_])) ++pos_;
        if (pos_ + 1 < n && src_[pos_] == '.' && isDigit(src_[pos_ + 1])) {
            ++pos_;
            while (pos_ < n && isDigit(src_[pos_])) ++pos_;
        }
        return make(Token::Number);
    }

    bool string = c == '"' || c == '\'';
    if (c == '[') {
        string = true;
        if (!before.empty()) {
            const Token& prev = before.back();
            std::string_view word = text(prev);
            if (prev.kind == Token::Ident) {
                string = false;
                for (std::string_view w : kWordsBeforeStrings) {
                    if (isKeyword(word, w)) string = true;
                }
            } else if (prev.kind == Token::Operator && (word == ")" || word == "]" || word == "}")) {
                string = false;
            }
        }
    }
    if (string) {
        const char close = c == '[' ? ']' : c;
        ++pos_;
        while (pos_ < n && src_[pos_] != close && src_[pos_] != '\n') ++pos_;
        if (pos_ < n && src_[pos_] == close) {
            ++pos_;
            return make(Token::String);
        }
        // Unclosed: the string runs to the line end (a CR before it is not part of it).
        while (pos_ > begin + 1 && src_[pos_ - 1] == '\r') --pos_;
        return make(Token::Unclosed);
    }

    if (c == '.') {
        size_t k = pos_ + 1;
        while (k < n && isIdentStart(src_[k])) ++k;
        if (k < n && k > pos_ + 1 && src_[k] == '.') {
            std::string_view word = src_.substr(pos_ + 1, k - pos_ - 1);
            for (std::string_view logical : {"T", "F", "Y", "N"}) {
                if (sameName(word, logical)) {
                    pos_ = k + 1;
                    return make(Token::Logical);
                }
            }
            for (std::string_view op : {"AND", "OR", "NOT"}) {
                if (sameName(word, op)) {
                    pos_ = k + 1;
                    return make(Token::Operator);
                }
            }
        }
    }
    if (pos_ + 1 < n) {
        const char d = src_[pos_ + 1];
        for (std::string_view op : kTwoCharOperators) {
            if (op[0] == c && op[1] == d) {
                pos_ += 2;
                return make(Token::Operator);
            }
        }
    }
    ++pos_;
    return make(Token::Operator);
}

bool SourceReader::next(SourceStatement& statement) {
    statement.tokens.clear();
    statement.truncated = false;
    bool joinLine = false;  // a ";" ended the line: the next line continues the statement
    const size_t n = src_.size();
    while (pos_ < n) {
        const char c = src_[pos_];
        if (c == '\n') {
            ++pos_;
            ++line_;
            if (joinLine) {
                joinLine = false;
                continue;
            }
            lineStart_ = true;
            if (!statement.tokens.empty()) return true;
            continue;
        }
        if (isBlank(c)) {
            ++pos_;
            continue;
        }
        const char d = pos_ + 1 < n ? src_[pos_ + 1] : '\0';
        if ((c == '&' && d == '&') || (c == '/' && d == '/')) {
            skipLine();
            continue;
        }
        if (c == '/' && d == '*') {
            long before = line_;
            skipBlockComment();
            if (line_ != before) joinLine = false;
            continue;
        }
        if (statement.tokens.empty() && lineStart_ && (c == '*' || c == '#')) {
            // A comment line, or a preprocessor line (which ";" may continue).
            for (;;) {
                skipLine();
                size_t last = pos_;
                while (last > 0 && isBlank(src_[last - 1])) --last;
                if (c != '#' || pos_ >= n || last == 0 || src_[last - 1] != ';') break;
                ++pos_;
                ++line_;
            }
            continue;
        }
        if (c == ';') {
            ++pos_;
            if (continuationFollows(pos_)) {
                joinLine = true;
                continue;
            }
            lineStart_ = false;
            if (!statement.tokens.empty()) return true;
            continue;
        }
        if (statement.tokens.empty()) statement.line = line_;
        lineStart_ = false;
        Token token = lexToken(statement.tokens);
        if (statement.tokens.size() < kMaxStatementTokens) statement.tokens.push_back(token);
        else statement.truncated = true;
    }
    return !statement.tokens.empty();
}

}  // namespace designio
