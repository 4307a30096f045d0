// Reading Clipper source: code page 437 bytes, CR LF or LF lines, split into
// statements of tokens. Comments (a "*" line, "&&", "//", "/* */") and
// preprocessor lines ("#...") are dropped; a ";" at the end of a line joins
// the next one, elsewhere it separates two statements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lexer.h"

namespace designio {

// A token of the source: the language's one lexer gives it.
using Token = platform::Lexeme;

// A statement keeps at most this many tokens; the rest are read past.
inline constexpr size_t kMaxStatementTokens = 10000;

struct SourceStatement {
    long line = 0;  // the line its first token stands on, from 1
    std::vector<Token> tokens;
    bool truncated = false;  // it had more than kMaxStatementTokens tokens
};

class SourceReader {
public:
    explicit SourceReader(std::string_view source) : src_(source) {}

    // The next statement with at least one token; false at the end.
    bool next(SourceStatement& statement);

    std::string_view text(const Token& t) const { return src_.substr(t.begin, t.end - t.begin); }
    // A string token's contents, without its delimiters.
    std::string_view contents(const Token& t) const;
    // The source text of tokens [first, last): blanks between two tokens on
    // one line are kept as written, a line join or a comment becomes one blank.
    std::string join(const SourceStatement& s, size_t first, size_t last) const;

private:
    void skipLine();
    void skipBlockComment();
    bool continuationFollows(size_t at) const;
    Token lexToken(const std::vector<Token>& before);

    std::string_view src_;
    size_t pos_ = 0;
    long line_ = 1;
    bool lineStart_ = true;  // nothing but blanks since the last line end
};

// A keyword test as Clipper makes it: any case, and shortened to no fewer
// than four letters (a keyword of fewer letters is matched whole).
bool isKeyword(std::string_view word, std::string_view keyword);
using platform::sameName;

}  // namespace designio
