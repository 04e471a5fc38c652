#pragma once
// A small read-only key-value store: a text file of sections and values, read once.
//
//     [Shared Tools\MSINFO]
//     PATH=/usr/bin/hardinfo
//
// Section and value names are compared case-blind (ASCII); lines starting with ';' or '#' are
// comments. A file that cannot be read is an empty store.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class KeyValueStore
{
  public:
    KeyValueStore() = default;
    static KeyValueStore fromText(std::string_view text);
    static KeyValueStore fromFile(const std::string& path);
    // The store of this machine: $XDG_CONFIG_HOME/weizhou/system.conf (~/.config when unset),
    // then /etc/weizhou/system.conf.
    static KeyValueStore ofThisMachine();

    std::optional<std::string> value(std::string_view section, std::string_view name) const;

  private:
    std::map<std::string, std::string> values_; // "section\nname" in lower case -> value
};

} // namespace platform
