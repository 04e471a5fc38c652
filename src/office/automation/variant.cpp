#include "office/automation/variant.h"

#include "office/automation/error.h"

#include <array>
#include <cstdio>
#include <ostream>

namespace office {

namespace {
struct ErrorName {
    CellError code;
    std::string_view text;
};
constexpr std::array<ErrorName, 7> kErrorNames{{
    {CellError::Null, "#NULL!"},
    {CellError::Div0, "#DIV/0!"},
    {CellError::Value, "#VALUE!"},
    {CellError::Ref, "#REF!"},
    {CellError::Name, "#NAME?"},
    {CellError::Num, "#NUM!"},
    {CellError::NA, "#N/A"},
}};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

std::string_view errorText(CellError e)
{
    for (const auto& n : kErrorNames)
        if (n.code == e)
            return n.text;
    return "#VALUE!";
}

std::optional<CellError> parseErrorText(std::string_view text)
{
    for (const auto& n : kErrorNames)
        if (equalsIgnoringAsciiCase(n.text, text))
            return n.code;
    return std::nullopt;
}

void raise(int number, std::string description) { throw Error(number, std::move(description)); }
void raiseTypeMismatch() { raise(err::TypeMismatch, "Type mismatch"); }
void raiseOverflow() { raise(err::Overflow, "Overflow"); }
void raiseServerGone() { raise(err::ServerGone, "The remote server machine does not exist or is unavailable"); }

Variant::Variant(Array a) : v_(std::make_shared<Array>(std::move(a))) {}

bool Variant::boolean() const
{
    if (auto p = std::get_if<bool>(&v_))
        return *p;
    raiseTypeMismatch();
}

std::int64_t Variant::integer() const
{
    if (auto p = std::get_if<std::int64_t>(&v_))
        return *p;
    raiseTypeMismatch();
}

double Variant::number() const
{
    switch (kind()) {
    case Kind::Integer:
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::Double:
        return std::get<double>(v_);
    case Kind::Date:
        return std::get<DateTag>(v_).serial;
    default:
        raiseTypeMismatch();
    }
}

const std::string& Variant::string() const
{
    if (auto p = std::get_if<Text>(&v_))
        return *p->s;
    raiseTypeMismatch();
}

CellError Variant::error() const
{
    if (auto p = std::get_if<CellError>(&v_))
        return *p;
    raiseTypeMismatch();
}

bool Variant::isNothing() const
{
    auto p = std::get_if<ObjectRef>(&v_);
    return p && !*p;
}

const ObjectRef& Variant::object() const
{
    if (auto p = std::get_if<ObjectRef>(&v_)) {
        if (!*p)
            raise(err::ObjectNotSet, "Object variable or With block variable not set");
        return *p;
    }
    if (isEmpty())
        raise(err::ObjectNotSet, "Object variable or With block variable not set");
    raiseTypeMismatch();
}

const Array& Variant::array() const
{
    if (auto p = std::get_if<std::shared_ptr<Array>>(&v_))
        return **p;
    raiseTypeMismatch();
}

Array& Variant::arrayMut()
{
    auto p = std::get_if<std::shared_ptr<Array>>(&v_);
    if (!p)
        raiseTypeMismatch();
    if (p->use_count() > 1)
        *p = std::make_shared<Array>(**p);
    return **p;
}

bool operator==(const Variant& a, const Variant& b)
{
    if (a.kind() != b.kind())
        return false;
    if (a.isArray())
        return a.array() == b.array();
    return a.v_ == b.v_;
}

std::string Variant::debugString() const
{
    char buf[64];
    switch (kind()) {
    case Kind::Empty:
        return "Empty";
    case Kind::Null:
        return "Null";
    case Kind::Boolean:
        return boolean() ? "Boolean(True)" : "Boolean(False)";
    case Kind::Integer:
        return "Integer(" + std::to_string(integer()) + ")";
    case Kind::Double:
        std::snprintf(buf, sizeof buf, "Double(%.17g)", number());
        return buf;
    case Kind::Date:
        std::snprintf(buf, sizeof buf, "Date(%.17g)", number());
        return buf;
    case Kind::String:
        return "String(\"" + string() + "\")";
    case Kind::Error:
        return "Error(" + std::string(errorText(error())) + ")";
    case Kind::Object:
        return std::get<ObjectRef>(v_) ? "Object" : "Nothing";
    case Kind::Array:
        return "Array(" + std::to_string(array().rows()) + "x" + std::to_string(array().cols()) + ")";
    }
    return "?";
}

void PrintTo(const Variant& v, std::ostream* os) { *os << v.debugString(); }

Array::Array(long rows, long cols, long lowerRow, long lowerCol)
    : rows_(rows < 0 ? 0 : rows), cols_(cols < 0 ? 0 : cols), lowerRow_(lowerRow), lowerCol_(lowerCol),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_))
{
}

std::size_t Array::index(long r, long c) const
{
    if (r < lowerRow_ || r > upperRow() || c < lowerCol_ || c > upperCol())
        raise(err::SubscriptOutOfRange, "Subscript out of range");
    return static_cast<std::size_t>(r - lowerRow_) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(c - lowerCol_);
}

const Variant& Array::operator()(long r, long c) const { return cells_[index(r, c)]; }
Variant& Array::operator()(long r, long c) { return cells_[index(r, c)]; }

} // namespace office
