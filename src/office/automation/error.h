#pragma once
// office::Error: what a failing call of the object model throws (an automation error with a
// number and a description), and the numbers the runtime uses.

#include <stdexcept>
#include <string>

namespace office {

class Error : public std::runtime_error {
public:
    Error(int number, std::string description)
        : std::runtime_error(description), number_(number), description_(std::move(description))
    {
    }

    int number() const { return number_; }
    const std::string& description() const { return description_; }

private:
    int number_;
    std::string description_;
};

// The error numbers of the automation runtime that callers test for.
namespace err {
inline constexpr int InvalidProcedureCall = 5;   // "Invalid procedure call or argument"
inline constexpr int Overflow = 6;               // "Overflow"
inline constexpr int SubscriptOutOfRange = 9;    // "Subscript out of range"
inline constexpr int DivisionByZero = 11;        // "Division by zero"
inline constexpr int TypeMismatch = 13;          // "Type mismatch"
inline constexpr int ObjectNotSet = 91;          // "Object variable or With block variable not set"
inline constexpr int InvalidUseOfNull = 94;      // "Invalid use of Null"
inline constexpr int ReadOnlyProperty = 383;     // "Can't set read-only property"
inline constexpr int NoSuchMember = 438;         // "Object doesn't support this property or method"
inline constexpr int NamedArgumentNotFound = 448;
inline constexpr int ArgumentNotOptional = 449;
inline constexpr int WrongNumberOfArguments = 450;
inline constexpr int ServerGone = 462;           // "The remote server machine does not exist or is unavailable"
inline constexpr int ApplicationDefined = 1004;  // what the spreadsheet object model raises
} // namespace err

[[noreturn]] void raise(int number, std::string description);
[[noreturn]] void raiseTypeMismatch();
[[noreturn]] void raiseOverflow();
// Error 462: the server an object lived in has ended (the application quit, the office died).
[[noreturn]] void raiseServerGone();

} // namespace office
