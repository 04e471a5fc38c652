#pragma once
// The names a zip archive gives its entries, read from its own directory records rather than
// through the zip library, so that an archive naming one entry in two ways can be refused: readers
// disagree on which name counts (some take a Unicode-path extra field over the header's name, some
// stream the local headers), and a package must read alike in every one of them.

#include <string>
#include <string_view>
#include <vector>

namespace office::ooxml::detail {

struct DirectoryName
{
    std::string header;  // the central directory header's name, as its bytes are
    std::string unicode; // a Unicode-path extra field's name that applies to it, or ""
    std::string local;   // the local header's name
};

// The entries' names in directory order. Raises office::Error when the records cannot be followed.
std::vector<DirectoryName> directoryNames(std::string_view archive);

// Whether the bytes are an OLE compound file holding an encrypted package (how a password-protected
// workbook or document is stored).
bool isEncryptedPackage(std::string_view bytes);

} // namespace office::ooxml::detail
