#include "platform/key_value_store.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

KeyValueStore KeyValueStore::fromText(std::string_view text)
{
    KeyValueStore store;
    std::string section;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = lower(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        store.values_[section + "\n" + lower(trim(line.substr(0, equals)))] =
            std::string(trim(line.substr(equals + 1)));
    }
    return store;
}

KeyValueStore KeyValueStore::fromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return fromText(text.str());
}

KeyValueStore KeyValueStore::ofThisMachine()
{
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    if (!config.empty()) {
        std::ifstream probe(config + "/weizhou/system.conf");
        if (probe) return fromFile(config + "/weizhou/system.conf");
    }
    return fromFile("/etc/weizhou/system.conf");
}

std::optional<std::string> KeyValueStore::value(std::string_view section, std::string_view name) const
{
    const auto it = values_.find(lower(section) + "\n" + lower(name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

} // namespace platform
