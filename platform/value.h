// A dynamic value of the language: NIL, number, string, logical, date or
// array. Used where the system is dynamic (expression results, the message
// table, INI defaults, form fields); typed C++ everywhere else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class Value;
using Array = std::vector<Value>;

// A number remembers how STR and TRANSFORM without a picture show it, as the
// language's numbers do: the columns of its whole part (its sign included)
// and the digits after the point.
struct Number {
    double value = 0;
    int decimals = 0;  // digits shown after the point when no width is asked for
    int width = 0;     // columns of the whole part; 0: the default for the value (see defaultWidth)
    bool operator==(const Number& other) const { return value == other.value; }

    // The whole part's columns of a number that was computed: 10, or 20 for
    // numbers from ten digits up (and from nine digits down below zero).
    static int defaultWidth(double v) { return v >= 1e10 || v <= -1e9 ? 20 : 10; }
    int wholeWidth() const { return width > 0 ? width : defaultWidth(value); }
};

// A date as a Julian day number; 0 is the empty date.
struct Date {
    int32_t julian = 0;
    bool operator==(const Date& other) const { return julian == other.julian; }
};

class Value {
public:
    enum class Type { Nil, Number, String, Logical, Date, Array };

    Value() = default;
    Value(double n, int decimals = 0) : v_(Number{n, decimals}) {}
    Value(int n) : v_(Number{double(n), 0}) {}
    Value(long n) : v_(Number{double(n), 0}) {}
    Value(long long n) : v_(Number{double(n), 0}) {}
    Value(Number n) : v_(n) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(bool b) : v_(b) {}
    Value(Date d) : v_(d) {}
    // Arrays are shared, as the language's arrays are references.
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }

    // The language's type letter: U, N, C, L, D, A.
    char typeLetter() const { return "UNCLDA"[v_.index()]; }

    // Accessors for a value known to be of the type; otherwise the empty
    // value of the type (0, "", false, empty date, empty array).
    double number() const { return isNumber() ? std::get<Number>(v_).value : 0.0; }
    int decimals() const { return isNumber() ? std::get<Number>(v_).decimals : 0; }
    // The number with its width and decimals; a zero Number for other types.
    Number numeric() const { return isNumber() ? std::get<Number>(v_) : Number{}; }
    const std::string& string() const {
        static const std::string empty;
        return isString() ? std::get<std::string>(v_) : empty;
    }
    bool logical() const { return isLogical() && std::get<bool>(v_); }
    Date date() const { return isDate() ? std::get<Date>(v_) : Date{}; }
    Array& array() {
        if (!isArray()) v_ = std::make_shared<Array>();
        return *std::get<std::shared_ptr<Array>>(v_);
    }
    const Array& array() const {
        static const Array empty;
        return isArray() ? *std::get<std::shared_ptr<Array>>(v_) : empty;
    }

    bool operator==(const Value& other) const {
        if (v_.index() != other.v_.index()) return false;
        if (isArray()) return std::get<std::shared_ptr<Array>>(v_) == std::get<std::shared_ptr<Array>>(other.v_);
        return v_ == other.v_;
    }

private:
    std::variant<std::monostate, Number, std::string, bool, Date, std::shared_ptr<Array>> v_;
};

}  // namespace platform
