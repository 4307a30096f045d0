#include "platform/get.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/screen.h"
#include "platform/strings.h"

namespace platform {

GetVar::GetVar(Value& value) : get_([&value] { return value; }), set_([&value](const Value& v) { value = v; }) {}

GetVar::GetVar(std::string& text)
    : get_([&text] { return Value(text); }), set_([&text](const Value& v) { text = v.string(); }) {}

GetVar::GetVar(int& number)
    : get_([&number] { return Value(number); }), set_([&number](const Value& v) {
          double n = std::round(v.number());
          number = std::isfinite(n) ? int(std::clamp(n, double(INT_MIN), double(INT_MAX))) : 0;
      }) {}

GetVar::GetVar(double& number, int decimals)
    : get_([&number, decimals] { return Value(number, decimals); }),
      set_([&number](const Value& v) { number = v.number(); }) {}

GetVar::GetVar(bool& logical)
    : get_([&logical] { return Value(logical); }), set_([&logical](const Value& v) { logical = v.logical(); }) {}

GetVar::GetVar(Date& date)
    : get_([&date] { return Value(date); }), set_([&date](const Value& v) { date = v.date(); }) {}

GetVar::GetVar(std::function<Value()> get, std::function<void(const Value&)> set)
    : get_(std::move(get)), set_(std::move(set)) {
    if (!get_) get_ = [] { return Value(); };
    if (!set_) set_ = [](const Value&) {};
}

Get::Get(int row, int col, GetVar var, std::string name, std::string_view picture, GetCheck valid, GetCheck when,
         CellColours unselected, CellColours enhanced)
    : row_(row),
      col_(col),
      var_(std::move(var)),
      name_(std::move(name)),
      picture_(picture),
      valid_(std::move(valid)),
      when_(std::move(when)),
      unselected_(unselected),
      enhanced_(enhanced) {
    if (!picture_.functionsKnown()) picture_ = Picture();
    original_ = varGet();
    reset();
}

std::string Get::format(const Value& value) const { return formatField(value, picture_, mask_); }

void Get::reset() {
    const Value value = varGet();
    type_ = value.typeLetter();
    mask_ = fieldMask(value, picture_);
    editable_.clear();
    for (size_t i = 0; i < mask_.size(); ++i)
        if (editablePosition(type_, mask_[i])) editable_.push_back(int(i));
    buffer_ = format(value);
    // Only what the template covers is edited; text never runs past it.
    if (buffer_.size() < mask_.size()) buffer_.resize(mask_.size(), ' ');
    offset_ = 0;
    typeOut_ = false;
    moveTo(0);
}

void Get::updateBuffer() {
    const int keep = slot();
    reset();
    moveTo(keep);
}

int Get::width() const {
    const int length = int(buffer_.size());
    if (auto scroll = picture_.scrollWidth()) return std::min(*scroll, length);
    return length;
}

void Get::setFocus() {
    original_ = varGet();
    reset();
    hasFocus_ = true;
    changed_ = false;
    clear_ = type_ == 'N' || picture_.has('K');
    typeOut_ = editable_.empty();
}

void Get::killFocus() {
    hasFocus_ = false;
    clear_ = false;
    typeOut_ = false;
    offset_ = 0;
}

void Get::assign() {
    if (!editable_.empty()) varPut(fieldValue(buffer_, picture_, mask_, varGet()));
}

void Get::undo() {
    varPut(original_);
    reset();
    changed_ = false;
}

bool Get::badDate() const {
    if (type_ != 'D') return false;
    const bool anyDigit = buffer_.find_first_of("0123456789") != std::string::npos;
    return anyDigit && fieldValue(buffer_, picture_, mask_, Value(Date{})).date().julian == 0;
}

int Get::slot() const {
    auto it = std::find(editable_.begin(), editable_.end(), pos_);
    return it == editable_.end() ? 0 : int(it - editable_.begin());
}

void Get::moveTo(int target) {
    if (editable_.empty()) {
        pos_ = 0;
        return;
    }
    target = std::clamp(target, 0, int(editable_.size()) - 1);
    pos_ = editable_[size_t(target)];
    const int shown = std::max(width(), 1);
    if (pos_ < offset_) offset_ = pos_;
    if (pos_ >= offset_ + shown) offset_ = pos_ - shown + 1;
}

bool Get::blankAt(int s) const { return buffer_[size_t(editable_[size_t(s)])] == ' '; }

void Get::touched() {
    clear_ = false;
    typeOut_ = false;
}

void Get::clearText() {
    for (int p : editable_) buffer_[size_t(p)] = ' ';
}

bool Get::place(char ch, bool insertMode) {
    typeOut_ = false;
    if (editable_.empty()) {
        typeOut_ = true;
        return false;
    }
    const int target = clear_ ? 0 : slot();
    auto c = acceptTyped(type_, mask_[size_t(editable_[size_t(target)])], picture_, ch);
    if (!c) return false;
    if (type_ == 'N' && (ch == '-' || ch == '+') && !clear_) {
        // A sign comes before the digits only.
        for (int s = 0; s < target; ++s)
            if (buffer_[size_t(editable_[size_t(s)])] >= '0' && buffer_[size_t(editable_[size_t(s)])] <= '9')
                return false;
    }
    if (clear_) {
        clearText();
        clear_ = false;
        moveTo(0);
    }
    if (insertMode) {
        for (int s = int(editable_.size()) - 1; s > target; --s)
            buffer_[size_t(editable_[size_t(s)])] = buffer_[size_t(editable_[size_t(s - 1)])];
    }
    buffer_[size_t(pos_)] = *c;
    changed_ = true;
    if (target + 1 < int(editable_.size()))
        moveTo(target + 1);
    else
        typeOut_ = true;
    return true;
}

bool Get::overstrike(char ch) { return place(ch, false); }
bool Get::insert(char ch) { return place(ch, true); }

bool Get::toDecPos() {
    const size_t point = mask_.find('.');
    if (type_ != 'N' || point == std::string::npos) return false;
    if (clear_) clearText();
    touched();
    // The whole part's characters, right-aligned in its positions.
    std::vector<int> whole;
    std::string chars;
    for (int p : editable_) {
        if (size_t(p) > point) break;
        whole.push_back(p);
        if (buffer_[size_t(p)] != ' ') chars += buffer_[size_t(p)];
    }
    if (chars.size() > whole.size()) chars.erase(0, chars.size() - whole.size());
    const size_t blanks = whole.size() - chars.size();
    for (size_t i = 0; i < whole.size(); ++i) buffer_[size_t(whole[i])] = i < blanks ? ' ' : chars[i - blanks];
    changed_ = true;
    moveTo(int(whole.size()));
    return true;
}

void Get::home() {
    touched();
    moveTo(0);
}

void Get::end() {
    touched();
    int last = -1;
    for (int s = 0; s < int(editable_.size()); ++s)
        if (!blankAt(s)) last = s;
    moveTo(last + 1);
}

void Get::left() {
    touched();
    moveTo(slot() - 1);
}

void Get::right() {
    touched();
    moveTo(slot() + 1);
}

void Get::wordLeft() {
    touched();
    int s = slot();
    while (s > 0 && blankAt(s - 1)) --s;
    while (s > 0 && !blankAt(s - 1)) --s;
    moveTo(s);
}

void Get::wordRight() {
    touched();
    const int n = int(editable_.size());
    int s = slot();
    while (s < n && !blankAt(s)) ++s;
    while (s < n && blankAt(s)) ++s;
    if (s < n) moveTo(s);
}

// Deleting shifts the characters up to the next template literal only.
void Get::deleteAt(int s, int count) {
    int n = int(editable_.size());
    if (count <= 0 || s >= n) return;
    for (int e = s + 1; e < n; ++e)
        if (editable_[size_t(e)] != editable_[size_t(e - 1)] + 1) {
            n = e;
            break;
        }
    for (int i = s; i < n; ++i) {
        const int from = i + count;
        buffer_[size_t(editable_[size_t(i)])] = from < n ? buffer_[size_t(editable_[size_t(from)])] : ' ';
    }
    changed_ = true;
}

void Get::backspace() {
    touched();
    const int s = slot();
    if (editable_.empty() || s == 0) return;
    moveTo(s - 1);
    deleteAt(s - 1, 1);
}

void Get::del() {
    touched();
    if (!editable_.empty()) deleteAt(slot(), 1);
}

void Get::delWordRight() {
    touched();
    const int n = int(editable_.size());
    const int s = slot();
    int e = s;
    while (e < n && !blankAt(e)) ++e;
    while (e < n && blankAt(e)) ++e;
    deleteAt(s, std::max(e - s, 1));
}

void Get::delWordLeft() {
    touched();
    const int s = slot();
    int b = s;
    while (b > 0 && blankAt(b - 1)) --b;
    while (b > 0 && !blankAt(b - 1)) --b;
    if (b == s) return;
    moveTo(b);
    deleteAt(b, s - b);
}

void Get::delEnd() {
    touched();
    const int n = int(editable_.size());
    for (int s = slot(); s < n; ++s) buffer_[size_t(editable_[size_t(s)])] = ' ';
    if (!editable_.empty()) changed_ = true;
}

void Get::display(Screen& screen) const {
    const std::string text = hasFocus_ ? buffer_ : format(varGet());
    const int shown = width();
    const int from = hasFocus_ ? offset_ : 0;
    std::string part = from < int(text.size()) ? text.substr(size_t(from), size_t(shown)) : std::string();
    part.resize(size_t(std::max(shown, 0)), ' ');
    screen.write(row_, col_, part, hasFocus_ ? enhanced_ : unselected_);
    if (hasFocus_) screen.devpos(row_, col_ + pos_ - offset_);
}

}  // namespace platform
