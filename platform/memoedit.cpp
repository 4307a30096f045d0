#include "platform/memoedit.h"

#include <algorithm>
#include <vector>

#include "platform/keys.h"
#include "platform/runtime.h"

namespace platform {
namespace {

constexpr int kScoreRow = 0;
constexpr int kScoreCol = 60;
constexpr char kSoftReturn = char(0x8D);

bool isBlank(char c) { return c == ' '; }

// Lines of the text as the user sees them: hard lines split at their line
// ends, each wrapped into screen rows. The cursor is a screen row and a
// column, which may lie past the end of the row's text.
class Memo {
public:
    struct Row {
        int line, start, length;
        bool lastOfLine;
    };

    // `fullRowsWrap`: a row holds less than `wrap` characters, so that the
    // cursor after typing at the right edge is on the next row.
    Memo(std::string_view text, int wrap, bool fullRowsWrap) : wrap_(std::max(wrap, 1)), fullRowsWrap_(fullRowsWrap) {
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            if (c == kSoftReturn && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
                continue;
            }
            if (c == '\n') {
                lines_.push_back(std::move(line));
                line.clear();
                ends_.push_back(i > 0 && text[i - 1] == '\r' ? "\r\n" : "\n");
            } else {
                line += c;
            }
        }
        lines_.push_back(std::move(line));
        rewrap();
    }

    // The text with hard line ends, and soft line ends where rows wrap. The
    // hard ends are CR LF, or with `asRead` those the text came with.
    std::string text(bool asRead) const {
        std::string out;
        for (const Row& r : rows_) {
            out += lines_[size_t(r.line)].substr(size_t(r.start), size_t(r.length));
            if (!r.lastOfLine)
                (out += kSoftReturn) += '\n';
            else if (r.line + 1 < int(lines_.size()))
                out += asRead && size_t(r.line) < ends_.size() ? ends_[size_t(r.line)] : "\r\n";
        }
        return out;
    }

    void rewrap() {
        rows_.clear();
        for (int l = 0; l < int(lines_.size()); ++l) {
            const std::string& s = lines_[size_t(l)];
            int start = 0;
            const int n = int(s.size());
            while (fullRowsWrap_ ? n - start >= wrap_ : n - start > wrap_) {
                int cut = start + wrap_;
                int blank = cut - 1;
                while (blank > start && s[size_t(blank)] != ' ') --blank;
                if (blank > start) cut = blank + 1;  // the blank stays at the end of the row
                rows_.push_back({l, start, cut - start, false});
                start = cut;
            }
            rows_.push_back({l, start, n - start, true});
        }
    }

    const Row& row() const { return rows_[size_t(row_)]; }
    int rows() const { return int(rows_.size()); }
    std::string& line() { return lines_[size_t(row().line)]; }
    // The cursor's place in its line, at most the line's end.
    int offset() const { return row().start + std::min(col_, row().length); }
    int lineIndex() const { return row().line; }

    // Blanks up to the cursor when it lies past the end of its line.
    void padToCursor() {
        const Row r = row();
        if (!r.lastOfLine || col_ <= r.length) return;
        line().append(size_t(col_ - r.length), ' ');
        place(r.line, r.start + col_);
    }

    // After a change: rows again, the cursor at `offset` of line `line`.
    void place(int line, int offset) {
        rewrap();
        for (int r = 0; r < rows(); ++r) {
            const Row& rw = rows_[size_t(r)];
            if (rw.line != line) continue;
            if (offset < rw.start + rw.length || rw.lastOfLine) {
                row_ = r;
                col_ = std::max(offset - rw.start, 0);
                return;
            }
        }
        row_ = std::clamp(row_, 0, rows() - 1);
        col_ = 0;
    }

    void toRow(int r) { row_ = std::clamp(r, 0, rows() - 1); }
    // After the last character of the row, or on the last column a row can have.
    int endCol() const { return std::min(row().length, wrap_ - 1); }

    std::vector<std::string> lines_;
    std::vector<std::string> ends_;  // each line's end as read
    std::vector<Row> rows_;
    int wrap_;
    bool fullRowsWrap_;
    int row_ = 0, col_ = 0;
};

// Asks on the score board whether to drop the changes; true for Y.
bool abortEdit(Runtime& rt) {
    Screen& screen = rt.screen();
    const int row = screen.row(), col = screen.col();
    const std::string question = "Abort Edit? (Y/N)";
    screen.say(kScoreRow, kScoreCol, question);
    screen.devpos(row, col);
    const int key = rt.keyboard().inkey(0);
    screen.say(kScoreRow, kScoreCol, std::string(question.size(), ' '));
    screen.devpos(row, col);
    return key == 'Y' || key == 'y';
}

}  // namespace

std::string memoedit(Runtime& rt, std::string_view text, int top, int left, int bottom, int right, bool edit,
                     std::optional<int> lineLength, int tabSize) {
    Screen& screen = rt.screen();
    Keyboard& keyboard = rt.keyboard();
    Settings& settings = rt.settings();
    if (bottom < top || right < left) return std::string(text);
    const int height = bottom - top + 1;
    const int width = right - left + 1;
    Memo memo(text, lineLength.value_or(width), edit);
    tabSize = std::max(tabSize, 1);
    int topRow = 0, leftCol = 0;
    bool changed = false;

    auto show = [&] {
        const int row = memo.row_, col = memo.col_;
        if (row < topRow) topRow = row;
        if (row >= topRow + height) topRow = row - height + 1;
        // Read-only, a cursor just past the window's edge (after End) shows
        // on its last column without scrolling further.
        if (col < leftCol) leftCol = col;
        if (col - leftCol >= width + (edit ? 0 : 1)) leftCol = col - width + (edit ? 1 : 0);
        const CellColours colours = screen.colour(kColourStandard);
        for (int r = 0; r < height; ++r) {
            std::string part;
            const int index = topRow + r;
            if (index < memo.rows()) {
                const Memo::Row& rw = memo.rows_[size_t(index)];
                const std::string& line = memo.lines_[size_t(rw.line)];
                if (leftCol < rw.length) part = line.substr(size_t(rw.start + leftCol), size_t(rw.length - leftCol));
            }
            for (char& c : part)
                if (c == '\t') c = ' ';
            part.resize(size_t(width), ' ');
            screen.write(top + r, left, part, colours);
        }
        screen.devpos(top + row - topRow, left + std::min(col - leftCol, width - 1));
    };
    // The cursor to `offset` of the current line after changing it.
    auto changedTo = [&](int line, int offset) {
        memo.place(line, offset);
        changed = true;
    };

    for (;;) {
        show();
        const int key = keyboard.inkey(0);
        const int row = memo.row_;
        switch (key) {
        case kEsc:
            if (edit && changed && settings.scoreboard() && !abortEdit(rt)) break;
            return std::string(text);
        case kCtrlW: return memo.text(!edit);
        case kUp:
            // Read-only the text scrolls from the first key: the cursor goes
            // to the window's top row, then one row further.
            if (!edit) memo.toRow(std::min(row, topRow));
            memo.toRow(memo.row_ - 1);
            break;
        case kDown:
            // Read-only: to the window's bottom row, then one row further.
            if (!edit) memo.toRow(std::max(row, topRow + height - 1));
            memo.toRow(memo.row_ + 1);
            break;
        case kPgUp:
            topRow = std::max(topRow - height, 0);
            memo.toRow(row - height);
            break;
        case kPgDn:
            topRow = std::min(topRow + height, std::max(memo.rows() - height, 0));
            memo.toRow(row + height);
            break;
        case kCtrlPgUp:
        case kCtrlHome:
            memo.row_ = 0;
            memo.col_ = 0;
            break;
        case kCtrlPgDn:
            memo.row_ = memo.rows() - 1;
            memo.col_ = memo.endCol();
            break;
        case kHome: memo.col_ = 0; break;
        case kEnd:
            memo.col_ = memo.endCol();
            // Read-only, the window scrolls to put the row's last character
            // at its right edge.
            if (!edit && memo.col_ - leftCol >= width) leftCol = std::max(memo.row().length - width, 0);
            break;
        case kLeft:
            if (memo.col_ > 0) {
                --memo.col_;
            } else if (row > 0) {
                memo.toRow(row - 1);
                memo.col_ = memo.endCol();
            }
            break;
        case kRight:
            // To the window's edge, then the window scrolls sideways; the
            // cursor stops at the line length.
            if (memo.col_ + 1 < memo.wrap_) ++memo.col_;
            if (memo.col_ - leftCol >= width) leftCol = memo.col_ - width + 1;
            break;
        case kCtrlLeft: {
            const std::string& s = memo.line();
            int o = memo.offset();
            while (o > 0 && isBlank(s[size_t(o - 1)])) --o;
            while (o > 0 && !isBlank(s[size_t(o - 1)])) --o;
            memo.place(memo.lineIndex(), o);
            break;
        }
        case kCtrlRight: {
            const std::string& s = memo.line();
            int o = memo.offset();
            const int n = int(s.size());
            while (o < n && !isBlank(s[size_t(o)])) ++o;
            while (o < n && isBlank(s[size_t(o)])) ++o;
            memo.place(memo.lineIndex(), o);
            break;
        }
        case kEnter:
            if (edit) {
                const int line = memo.lineIndex(), off = memo.offset();
                std::string rest = memo.line().substr(size_t(off));
                memo.line().erase(size_t(off));
                memo.lines_.insert(memo.lines_.begin() + line + 1, std::move(rest));
                changedTo(line + 1, 0);
            } else if (memo.row().line + 1 < int(memo.lines_.size())) {
                const int next = memo.row().line + 1;
                while (memo.row().line < next) ++memo.row_;
                memo.col_ = 0;
            }
            break;
        case kIns:
            if (edit) settings.insert(!settings.insert());
            break;
        case kBackspace: {
            if (!edit) break;
            const int line = memo.lineIndex();
            if (memo.col_ > memo.row().length && memo.row().lastOfLine) {
                --memo.col_;  // past the end: only the cursor moves
                break;
            }
            const int off = memo.offset();
            if (off > 0) {
                memo.line().erase(size_t(off - 1), 1);
                changedTo(line, off - 1);
            } else if (line > 0) {
                std::string s = std::move(memo.line());
                memo.lines_.erase(memo.lines_.begin() + line);
                const int joint = int(memo.lines_[size_t(line - 1)].size());
                memo.lines_[size_t(line - 1)] += s;
                changedTo(line - 1, joint);
            }
            break;
        }
        case kDel: {
            if (!edit) break;
            memo.padToCursor();
            const int line = memo.lineIndex(), off = memo.offset();
            std::string& s = memo.line();
            if (off < int(s.size())) {
                s.erase(size_t(off), 1);
            } else if (line + 1 < int(memo.lines_.size())) {
                s += memo.lines_[size_t(line + 1)];
                memo.lines_.erase(memo.lines_.begin() + line + 1);
            }
            changedTo(line, off);
            break;
        }
        case kCtrlT: {
            if (!edit) break;
            const int line = memo.lineIndex(), off = memo.offset();
            std::string& s = memo.line();
            int e = off;
            const int n = int(s.size());
            while (e < n && !isBlank(s[size_t(e)])) ++e;
            while (e < n && isBlank(s[size_t(e)])) ++e;
            s.erase(size_t(off), size_t(e - off));
            changedTo(line, off);
            break;
        }
        case kCtrlY: {
            if (!edit) break;
            int line = memo.lineIndex();
            if (memo.lines_.size() > 1)
                memo.lines_.erase(memo.lines_.begin() + line);
            else
                memo.lines_[0].clear();
            line = std::min(line, int(memo.lines_.size()) - 1);
            changedTo(line, 0);
            break;
        }
        case kTab: {
            if (!edit) break;
            memo.padToCursor();
            const int line = memo.lineIndex(), off = memo.offset();
            const int blanks = tabSize - off % tabSize;
            memo.line().insert(size_t(off), size_t(blanks), ' ');
            changedTo(line, off + blanks);
            break;
        }
        default: {
            if (!edit || key < 32 || key > 255) break;
            memo.padToCursor();
            const int line = memo.lineIndex(), off = memo.offset();
            std::string& s = memo.line();
            if (settings.insert() || off >= int(s.size()))
                s.insert(size_t(off), 1, char(key));
            else
                s[size_t(off)] = char(key);
            changedTo(line, off + 1);
            break;
        }
        }
    }
}

}  // namespace platform
