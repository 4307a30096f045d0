#include "designio/clipper_source.h"

#include <array>

namespace designio {

namespace {

// 0x1A, which some compilers read as end of file, is passed over like a space rather than lexed.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; }

// Words after which "[" opens a string rather than a subscript.
constexpr std::array<std::string_view, 16> kWordsBeforeStrings = {
    "SAY",    "PICTURE", "COLOR", "WHEN", "VALID", "TO", "RETURN", "BOX",
    "PROMPT", "MESSAGE", "RANGE", "CASE", "WHILE", "IF", "ELSEIF", "STORE",
};

}  // namespace

// Accepts the keyword or an abbreviation of it of at least four characters, compared by sameName:
// "PICT" and "PICTURE" match PICTURE, while "PIC" and "PICTURES" do not. A keyword under four
// characters, such as TO, must be given whole.
bool isKeyword(std::string_view word, std::string_view keyword) {
    const size_t least = keyword.size() < 4 ? keyword.size() : 4;
    return word.size() >= least && word.size() <= keyword.size() && sameName(word, keyword.substr(0, word.size()));
}

std::string_view SourceReader::contents(const Token& t) const {
    std::string_view s = text(t);
    // A closed string drops both delimiters; an unclosed one has only its opener to drop.
    if (t.kind == Token::String) return s.substr(1, s.size() - 2);
    if (t.kind == Token::Unclosed) return s.substr(1);
    return s;
}

std::string SourceReader::join(const SourceStatement& s, size_t first, size_t last) const {
    std::string out;
    for (size_t k = first; k < last; ++k) {
        if (k > first) {
            // The source between two tokens: spaces and tabs are kept as written, while anything
            // else (a ";" continuation, a newline, a comment) collapses to one space.
            std::string_view gap = src_.substr(s.tokens[k - 1].end, s.tokens[k].begin - s.tokens[k - 1].end);
            bool plain = gap.find_first_not_of(" \t") == std::string_view::npos;
            if (plain)
                out += gap;
            else
                out += ' ';
        }
        out += text(s.tokens[k]);
    }
    return out;
}

void SourceReader::skipLine() {
    size_t end = src_.find('\n', pos_);
    // Stops on the '\n' rather than past it, so the caller's newline handling counts the line and
    // sets lineStart_.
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
            // An unclosed comment, or one reaching onto a later line, takes the rest of the line,
            // so the ";" still continues.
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
    // "[" opens a string unless an operand ends before it: a name that is
    // no keyword taking a string, or a closing bracket.
    bool bracketString = true;
    // With no token before it, "[" opens a string. In "? x[1]" it is a subscript after x, in "@
    // 1,2 SAY [Hi]" a string after SAY, and after "a)" a subscript.
    if (src_[pos_] == '[' && !before.empty()) {
        const Token& prev = before.back();
        const std::string_view word = text(prev);
        if (prev.kind == Token::Ident) {
            bracketString = false;
            for (std::string_view w : kWordsBeforeStrings) {
                if (isKeyword(word, w)) bracketString = true;
            }
        } else if (prev.kind == Token::Operator && (word == ")" || word == "]" || word == "}")) {
            bracketString = false;
        }
    }
    const Token token = platform::lex(src_, pos_, bracketString);
    pos_ = token.end;
    return token;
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
            // When a ";" is followed by a block comment spanning lines, the comment has already
            // used up that line end, so the next newline ends the statement.
            if (line_ != before) joinLine = false;
            continue;
        }
        // Only the first token of a physical line counts: a "*" after a ";" separator (lineStart_
        // false) is lexed as an operator.
        if (statement.tokens.empty() && lineStart_ && (c == '*' || c == '#')) {
            // A comment line, or a preprocessor line (which ";" may continue).
            for (;;) {
                skipLine();
                size_t last = pos_;
                while (last > 0 && isBlank(src_[last - 1])) --last;
                // A "#" line whose last non-blank byte is ";" takes the next line too; otherwise
                // pos_ is left on the '\n' for the loop above.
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
            // A ";" followed by code separates two statements on one line.
            lineStart_ = false;
            if (!statement.tokens.empty()) return true;
            continue;
        }
        if (statement.tokens.empty()) statement.line = line_;
        lineStart_ = false;
        Token token = lexToken(statement.tokens);
        // Tokens past kMaxStatementTokens are still lexed so that pos_ moves on, but they are only
        // recorded through the truncated flag.
        if (statement.tokens.size() < kMaxStatementTokens)
            statement.tokens.push_back(token);
        else
            statement.truncated = true;
    }
    // The last statement may end at the end of the source with no newline after it.
    return !statement.tokens.empty();
}

}  // namespace designio
