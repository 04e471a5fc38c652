#pragma once
// Strict packages (the strict conformance class of the open packaging formats) name their XML
// namespaces and relationship types apart from the ordinary (transitional) ones, and are otherwise
// a part of them. Such a package is read as its ordinary equal, part by part, so that what is
// modelled and what is carried are alike ordinary, and a save writes it wholly in the ordinary form.

#include <string>
#include <string_view>

namespace office::ooxml::detail {

// Whether an XML part names strict namespaces or relationship types.
bool usesStrictNames(std::string_view xml);

// The XML part with every strict namespace and relationship type given its ordinary name, and the
// strict conformance mark of a document's root dropped.
std::string ordinaryXml(std::string_view xml);

} // namespace office::ooxml::detail
