#pragma once
// XML for package parts: a hostile-safe parser and the small helpers the readers and writers share.
// Parsing refuses document type declarations (so no entity expansion of any kind happens) and
// elements nested deeper than a bound.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace office::ooxml {

inline constexpr int kMaxXmlDepth = 200;

// Parses one part. `partName` only names the part in the error raised for malformed XML.
// Whitespace-only text is kept where it is an element's only content (a cell text of spaces).
pugi::xml_document parseXml(std::string_view data, std::string_view partName);

// An upper bound of the elements parsing `xml` creates, counted without parsing it: its start tags.
std::size_t startTags(std::string_view xml);

// The local part of an element or attribute name ("x:row" -> "row"): files made by other software
// may put the main namespace under a prefix.
std::string_view localName(const char* qualifiedName);
// The first child element with that local name, or an empty node.
pugi::xml_node child(pugi::xml_node parent, std::string_view local);
// The attribute with that local name, or an empty attribute ("r:id" is found as "id").
pugi::xml_attribute attr(pugi::xml_node node, std::string_view local);
// Attribute values with a fallback for absent or malformed text.
bool boolAttr(pugi::xml_node node, std::string_view local, bool fallback);
double doubleAttr(pugi::xml_node node, std::string_view local, double fallback);
long long intAttr(pugi::xml_node node, std::string_view local, long long fallback);
std::string textAttr(pugi::xml_node node, std::string_view local);

// Numbers as text: shortest form that reads back to the same double; "1" for 1.0.
std::string formatNumber(double value);
// Strict parse of a whole text as a number; false when it is not one.
bool parseNumber(std::string_view text, double& value);

// Appends `text` escaped for element content or an attribute value. Characters XML cannot carry
// (controls other than tab, newline, carriage return) are written as the _xHHHH_ escapes that
// spreadsheet files use. For cell text (`cellText`), which readers decode, a literal "_xHHHH_" is
// protected as well so it reads back unchanged.
void appendEscaped(std::string& out, std::string_view text, bool cellText = false);
// Whether a text begins or ends with a blank (space, tab, line break), which readers trim from an
// element's content unless it says xml:space="preserve".
bool hasEdgeBlanks(std::string_view text);
// Appends <name>text</name> for cell text, with xml:space="preserve" when the text has edge blanks.
void appendTextElement(std::string& out, std::string_view name, std::string_view text);
// The text without the characters XML 1.0 cannot carry in any form: controls other than tab, line
// feed and carriage return (NUL among them), and U+FFFE and U+FFFF.
std::string xmlCharacters(std::string_view text);
// Appends ` name="value"` with the value escaped.
void appendAttr(std::string& out, std::string_view name, std::string_view value);
// Undoes the _xHHHH_ escapes of spreadsheet text.
std::string decodeEscapes(std::string_view text);
// The element's text content: all descendant text, as written.
std::string innerText(pugi::xml_node node);
// An element and everything in it, as XML text that declares the prefixed namespaces it inherited
// (for parts of a file we carry without modelling them, written back into a part of the same kind).
std::string outerXml(pugi::xml_node node);

} // namespace office::ooxml
