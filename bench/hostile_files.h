#pragma once
// Hostile files made in code, for the benchmarks and for measuring the office by hand
// (hostile_files DIR writes them): none is kept in the repository.

#include "office/ooxml/zip_archive.h"
#include "support/docx_fixture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

// `n` fields each nested in the result of the one before, each result holding a run of text.
inline std::string nestedFields(int n)
{
    std::string body = "<w:p>";
    for (int i = 0; i < n; ++i)
        body += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
                "</w:r><w:r><w:t>x</w:t></w:r>";
    body += "</w:p>";
    return docx_test::docxBytes(body);
}

// `n` bookmarks started and `n` ends that match none of them.
inline std::string unmatchedBookmarkEnds(int n)
{
    std::string body = "<w:p>";
    for (int i = 0; i < n; ++i)
        body += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"b" + std::to_string(i) + "\"/>";
    for (int i = 0; i < n; ++i)
        body += "<w:bookmarkEnd w:id=\"e" + std::to_string(i) + "\"/>";
    body += "<w:r><w:t>x</w:t></w:r></w:p>";
    return docx_test::docxBytes(body);
}

// `size` bytes, mostly zeros with a varied byte every 3,500, deflated a megabyte at a time so
// that the picture is never held whole.
inline office::ooxml::DeflatedData sparsePicture(std::size_t size, std::uint32_t seed)
{
    office::ooxml::DeflatedData out;
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string chunk, compressed(1u << 20, '\0');
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t at = 0; at < size;) {
        chunk.assign(std::min<std::size_t>(1u << 20, size - at), '\0');
        for (std::size_t i = (3500 - at % 3500) % 3500; i < chunk.size(); i += 3500) {
            seed = seed * 1664525u + 1013904223u;
            chunk[i] = static_cast<char>(seed >> 24);
        }
        at += chunk.size();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
        z.next_in = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(chunk.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(compressed.data());
            z.avail_out = static_cast<uInt>(compressed.size());
            deflate(&z, at == size ? Z_FINISH : Z_NO_FLUSH);
            out.data.append(compressed.data(), compressed.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    out.crc = static_cast<std::uint32_t>(crc);
    out.size = size;
    return out;
}

// A small document carrying `count` pictures of `size` bytes each that compress some 470 to 1,
// within the zip bounds on size and ratio.
inline std::string largePictures(int count, std::size_t size)
{
    using office::ooxml::DeflatedData;
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" +
                                 std::string(docx_test::kW) + "\"><w:body><w:p><w:r><w:t>报告</w:t></w:r></w:p>"
                                                              "</w:body></w:document>";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    std::vector<DeflatedData> pictures;
    for (int k = 0; k < count; ++k)
        pictures.push_back(sparsePicture(size, static_cast<std::uint32_t>(k + 1)));
    std::vector<office::ooxml::ZipEntryRef> entries = {
        {"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", document}};
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k)
        names.push_back("word/media/image" + std::to_string(k + 1) + ".png");
    for (int k = 0; k < count; ++k)
        entries.push_back({names[static_cast<std::size_t>(k)], {}, &pictures[static_cast<std::size_t>(k)]});
    return office::ooxml::writeZip(entries);
}

// A workbook whose one shared formula, a sum of `terms` cells of the row above, covers `cells`
// rows of column B.
inline std::string spreadSharedFormula(int terms, int cells)
{
    std::string formula;
    for (int i = 0; i < terms; ++i) {
        const int col = i % 200;
        const std::string letters = col < 26 ? std::string(1, char('A' + col))
                                             : std::string(1, char('A' + col / 26 - 1)) + char('A' + col % 26);
        formula += (i ? "+" : "") + letters + "1";
    }
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 2; r < 2 + cells; ++r) {
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) + "\"><f t=\"shared\" si=\"0\"";
        sheet += r == 2 ? " ref=\"B2:B" + std::to_string(1 + cells) + "\">" + formula + "</f>" : "/>";
        sheet += "</c></row>";
    }
    sheet += "</sheetData></worksheet>";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
    const std::string rootRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string workbookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    return office::ooxml::writeZip({{"[Content_Types].xml", types},
                                    {"_rels/.rels", rootRels},
                                    {"xl/workbook.xml", workbook},
                                    {"xl/_rels/workbook.xml.rels", workbookRels},
                                    {"xl/worksheets/sheet1.xml", sheet}},
                                   9);
}

} // namespace hostile
