#include "office/calc/protection.h"

#include "office/automation/utf16.h"

namespace office::calc {

std::uint16_t legacyPasswordHash(std::string_view password)
{
    const std::u16string units = toUtf16(password);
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
    if (!hash_) return true;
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
    if (!on_) return true;
    if (!matches(password)) return false;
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
    if (!lock_.lock(password)) return false;
    options_ = options;
    return true;
}

bool SheetProtection::unprotect(std::string_view password)
{
    return lock_.unlock(password);
}

void SheetProtection::restore(bool on, std::optional<std::uint16_t> hash,
                              const SheetProtectionOptions& options)
{
    lock_.restore(on, hash);
    options_ = options;
}

} // namespace office::calc
