#include "office/calc/protection.h"

#include <vector>

namespace office::calc {

namespace {

std::vector<std::uint16_t> utf16Units(std::string_view s)
{
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            n = 2;
        }
        if (i + n > s.size()) {
            n = 1; // truncated sequence: the byte as it is
            cp = c;
        } else {
            for (std::size_t k = 1; k < n; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::uint16_t>(cp));
        }
        i += n;
    }
    return out;
}

} // namespace

std::uint16_t legacyPasswordHash(std::string_view password)
{
    const auto units = utf16Units(password);
    std::uint32_t hash = 0;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        hash = ((hash >> 14) & 0x01) | ((hash << 1) & 0x7FFF);
        hash ^= *it;
    }
    hash = ((hash >> 14) & 0x01) | ((hash << 1) & 0x7FFF);
    hash ^= static_cast<std::uint32_t>(units.size());
    hash ^= 0xCE4B;
    return static_cast<std::uint16_t>(hash);
}

bool PasswordLock::matches(std::string_view password) const
{
    // A lock set without a password opens with any; otherwise the hashes must agree (as the
    // original compares, so another text of the same hash opens it too).
    if (!hash_)
        return true;
    return !password.empty() && legacyPasswordHash(password) == *hash_;
}

bool PasswordLock::lock(std::string_view password)
{
    if (on_) {
        const std::optional<std::uint16_t> given =
            password.empty() ? std::nullopt : std::optional(legacyPasswordHash(password));
        return given == hash_;
    }
    on_ = true;
    hash_ = password.empty() ? std::nullopt : std::optional(legacyPasswordHash(password));
    return true;
}

bool PasswordLock::unlock(std::string_view password)
{
    if (!on_)
        return true;
    if (!matches(password))
        return false;
    on_ = false;
    hash_.reset();
    return true;
}

void PasswordLock::restore(bool on, std::optional<std::uint16_t> hash)
{
    on_ = on;
    hash_ = on ? hash : std::nullopt;
}

bool SheetProtection::protect(std::string_view password, const SheetProtectionOptions& options)
{
    if (!lock_.lock(password))
        return false;
    options_ = options;
    return true;
}

bool SheetProtection::unprotect(std::string_view password)
{
    return lock_.unlock(password);
}

void SheetProtection::restore(bool on, std::optional<std::uint16_t> hash, const SheetProtectionOptions& options)
{
    lock_.restore(on, hash);
    options_ = options;
}

} // namespace office::calc
