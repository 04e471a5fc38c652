#pragma once
// Open packaging: a zip of parts with [Content_Types].xml naming each part's type and _rels/*.rels
// files linking parts to each other. Part names are kept without the leading "/" ("xl/workbook.xml").

#include "office/ooxml/zip_archive.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace office::ooxml {

struct Relationship
{
    std::string id;
    std::string type;   // the full relationship type URI
    std::string target; // as written: relative to the source part's folder unless external
    bool external = false;
    friend bool operator==(const Relationship&, const Relationship&) = default;
};

// "_rels/.rels" for the package itself (source ""), "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string relationshipsPartName(std::string_view sourcePart);
// The part a relative target names, seen from `sourcePart`: "../drawings/d1.xml" from
// "xl/worksheets/sheet1.xml" is "xl/drawings/d1.xml". A target that climbs out of the package raises.
std::string resolveTarget(std::string_view sourcePart, std::string_view target);
// The reverse: the relative target that names `part` from `sourcePart`.
std::string relativeTarget(std::string_view sourcePart, std::string_view part);

// A package read from disk or memory. Every part is held in memory, decompressed, except large
// worksheets: the largest parts of a workbook, each read once, are inflated when asked for. A
// package opened to inflate every part when asked holds none (a document's pictures are carried,
// not read). A strict package's XML parts are given in the ordinary form (strict.h).
class Package
{
  public:
    enum class Inflate { Now, WhenAsked };
    static Package fromBytes(std::string_view bytes, const ZipLimits& limits = {}, Inflate when = Inflate::Now);
    static Package fromFile(const std::string& path, const ZipLimits& limits = {}, Inflate when = Inflate::Now);

    // Part names in archive order, the packaging parts ([Content_Types].xml, *.rels) included.
    std::vector<std::string> partNames() const;
    bool contains(std::string_view part) const;
    // The bytes of a part; a missing part raises naming it.
    const std::string& data(std::string_view part) const;
    // The same bytes, not kept by the package once the caller is done with them.
    std::string inflated(std::string_view part) const;
    // A part as a package being written takes it, without inflating a deflated one.
    DeflatedData deflated(std::string_view part) const;
    // Inflates every part that is not held, without keeping it: raises for a damaged one.
    void verify() const;
    // From an Override for the part, else the Default for its extension, else "".
    std::string contentType(std::string_view part) const;
    // The relationships whose source is `sourcePart` ("" for the package); none when it has no .rels.
    std::vector<Relationship> relationships(std::string_view sourcePart) const;

  private:
    struct Entry
    {
        std::string name;
        std::size_t zipEntry = 0;
        bool lazy = false;         // inflated when asked for
        mutable bool held = false;    // data holds the bytes
        mutable bool checked = false; // inflated whole once already, so verify() passes it
        mutable std::string data;
    };
    static Package fromArchive(std::string bytes, const ZipLimits& limits, Inflate when);
    // A part's bytes as the package gives them: a strict package's XML in the ordinary form.
    std::string ordinary(const Entry& e, std::string bytes) const;
    const Entry* find(std::string_view part) const;
    std::shared_ptr<const ZipReader> zip_;
    std::shared_ptr<std::mutex> holding_ = std::make_shared<std::mutex>(); // guards what data() keeps
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_; // lower-case name -> entry: names are case-blind
    std::map<std::string, std::string> defaults_;        // lower-case extension -> type
    std::map<std::string, std::string> overrides_;       // lower-case part name -> type
    bool strict_ = false; // a strict package: its XML parts are read in the ordinary form
};

// Builds a package: parts are written in the order they are added, after [Content_Types].xml.
class PackageWriter
{
  public:
    void add(std::string part, std::string contentType, std::string data);
    // A part whose data was deflated ahead (deflateData), on the thread that made it.
    void addDeflated(std::string part, std::string contentType, DeflatedData data);
    // Adds the .rels part of `sourcePart`; does nothing for an empty list.
    void addRelationships(std::string_view sourcePart, const std::vector<Relationship>& rels);
    bool contains(std::string_view part) const;
    std::string bytes() const;

  private:
    struct Part
    {
        std::string name, contentType, data;
        std::optional<DeflatedData> deflated;
    };
    void put(Part p);
    std::vector<Part> parts_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Writes `bytes` to `path` so that the old file stays whole if anything fails: a temporary file in
// the same folder is written, flushed to disk and renamed over the target. Raises office::Error.
void saveFileAtomically(const std::string& path, std::string_view bytes);
// The whole content of a regular file, at most `maxBytes`; raises office::Error.
std::string readWholeFile(const std::string& path, std::uint64_t maxBytes);

} // namespace office::ooxml
