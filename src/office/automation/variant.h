#pragma once
// Variant: the automation value that crosses every call of the object model.
//
// Equality (operator==) here is identity of kind and value, for tests and containers. The VB
// comparison rules (Empty equal to 0 and "", text against numbers …) live in vb.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace office {

class Object;
using ObjectRef = std::shared_ptr<Object>;

// A spreadsheet error value; the numbers are the automation codes (CVErr) of each error.
enum class CellError : int {
    Null = 2000,  // #NULL!
    Div0 = 2007,  // #DIV/0!
    Value = 2015, // #VALUE!
    Ref = 2023,   // #REF!
    Name = 2029,  // #NAME?
    Num = 2036,   // #NUM!
    NA = 2042,    // #N/A
};
std::string_view errorText(CellError e);
// "#REF!" → CellError::Ref; case-insensitive; nullopt for anything else.
std::optional<CellError> parseErrorText(std::string_view text);

class Array;

class Variant {
public:
    enum class Kind { Empty, Null, Boolean, Integer, Double, Date, String, Error, Object, Array };

    Variant() = default;
    Variant(bool b) : v_(b) {}
    Variant(int i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(long i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(double d) : v_(d) {}
    Variant(const char* s) : v_(Text::of(std::string(s))) {}
    Variant(std::string s) : v_(Text::of(std::move(s))) {}
    Variant(std::string_view s) : v_(Text::of(std::string(s))) {}
    Variant(CellError e) : v_(e) {}
    Variant(ObjectRef o) : v_(std::move(o)) {}
    Variant(Array a);

    static Variant null() { Variant v; v.v_ = NullTag{}; return v; }
    static Variant date(double oleSerial) { Variant v; v.v_ = DateTag{oleSerial}; return v; }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isString() const { return kind() == Kind::String; }
    bool isError() const { return kind() == Kind::Error; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isNothing() const; // an Object that refers to nothing
    bool isArray() const { return kind() == Kind::Array; }
    bool isDate() const { return kind() == Kind::Date; }
    // Integer, Double or Date: a value that is a number without conversion.
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double || kind() == Kind::Date; }

    // Raw accessors: the value of exactly that kind; any other kind is a type mismatch (error 13).
    bool boolean() const;
    std::int64_t integer() const;
    double number() const; // Integer, Double or Date (its serial)
    const std::string& string() const;
    CellError error() const;
    const ObjectRef& object() const; // an Empty or Nothing object is error 91
    const Array& array() const;
    Array& arrayMut(); // copy-on-write: detaches a shared array first

    friend bool operator==(const Variant& a, const Variant& b);

    // Text for diagnostics and test messages: kind and value, e.g. Double(2.5), String("√").
    std::string debugString() const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct DateTag {
        double serial;
        bool operator==(const DateTag&) const = default;
    };
    // Text is immutable and shared by the copies of a value: a long string read into many cells
    // (a file's shared string) is held once.
    struct Text {
        std::shared_ptr<const std::string> s;
        static Text of(std::string text) { return {std::make_shared<const std::string>(std::move(text))}; }
        bool operator==(const Text& o) const { return s == o.s || *s == *o.s; }
    };
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, DateTag, Text, CellError, ObjectRef,
                 std::shared_ptr<Array>>
        v_;
};

// A 2-D block of values with VB's bounds (1-based unless told otherwise), what Range.Value gives
// for a block of cells. Stored row by row.
class Array {
public:
    Array() = default;
    Array(long rows, long cols, long lowerRow = 1, long lowerCol = 1);

    long rows() const { return rows_; }
    long cols() const { return cols_; }
    long lowerRow() const { return lowerRow_; }
    long lowerCol() const { return lowerCol_; }
    long upperRow() const { return lowerRow_ + rows_ - 1; }
    long upperCol() const { return lowerCol_ + cols_ - 1; }

    // Indices are VB's: from lowerRow()/lowerCol(); out of bounds is error 9.
    const Variant& operator()(long r, long c) const;
    Variant& operator()(long r, long c);

    friend bool operator==(const Array&, const Array&) = default;

private:
    std::size_t index(long r, long c) const;
    long rows_ = 0, cols_ = 0, lowerRow_ = 1, lowerCol_ = 1;
    std::vector<Variant> cells_;
};

// Lets GoogleTest print a Variant.
void PrintTo(const Variant& v, std::ostream* os);

} // namespace office
