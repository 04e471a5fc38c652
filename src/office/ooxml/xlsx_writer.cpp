// Writing the model as a workbook package.
#include "office/formula/text_units.h"
#include "office/ooxml/failure.h"
#include "office/ooxml/parallel.h"
#include "office/ooxml/xlsx.h"
#include "office/ooxml/xlsx_parts.h"

#include <set>

namespace office::ooxml {
namespace {

constexpr std::string_view kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kSheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr std::string_view kStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view kLinkType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml";
constexpr std::string_view kWorkbookPart = "xl/workbook.xml";

std::string relType(std::string_view kind)
{
    return std::string(kRelBase) + std::string(kind);
}

// UTF-16 units of UTF-8 text: the sheet-name limit counts what the other office counts.
std::size_t utf16Length(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

void checkStyles(const Sheet& s, const std::vector<Cell>& cells, const Styles& styles)
{
    for (const auto& c : cells)
        if (c.style < 0 || static_cast<std::size_t>(c.style) >= styles.cellXfs.size())
            fail("Cannot save: cell " + cellName({c.row, c.col}) + " of sheet \"" + s.name +
                 "\" has a style that does not exist.");
}

void check(const Workbook& wb)
{
    if (wb.sheets.empty()) fail("Cannot save a workbook without sheets.");
    if (wb.activeSheet < 0 || static_cast<std::size_t>(wb.activeSheet) >= wb.sheets.size())
        fail("Cannot save: the active sheet does not exist.");
    std::set<std::string, detail::SheetNameLess> names;
    for (const auto& s : wb.sheets) {
        if (!isValidSheetName(s.name)) fail("Cannot save: \"" + s.name + "\" is not a valid sheet name.");
        if (!names.insert(s.name).second) fail("Cannot save: two sheets are named \"" + s.name + "\".");
        checkStyles(s, s.cells, wb.styles);
    }
    for (const auto& d : wb.definedNames)
        if (d.sheet && (*d.sheet < 0 || static_cast<std::size_t>(*d.sheet) >= wb.sheets.size()))
            fail("Cannot save: the name \"" + d.name + "\" belongs to a sheet that does not exist.");
}

std::string workbookXml(const Workbook& wb, const std::vector<std::string>& sheetIds,
                        const std::vector<std::string>& linkIds)
{
    std::string out(detail::kXmlHeader);
    out += "<workbook xmlns=\"";
    out += detail::kMainNs;
    out += "\" xmlns:r=\"";
    out += detail::kRelNs;
    out += "\"><workbookPr";
    if (!wb.codeName.empty()) appendAttr(out, "codeName", wb.codeName);
    if (wb.date1904) out += " date1904=\"1\"";
    out += "/>";
    const auto& p = wb.protection;
    if (p != WorkbookProtection{}) {
        out += "<workbookProtection";
        if (!p.password.empty()) appendAttr(out, "workbookPassword", p.password);
        if (p.structure) out += " lockStructure=\"1\"";
        if (p.windows) out += " lockWindows=\"1\"";
        out += "/>";
    }
    out += "<bookViews><workbookView";
    if (wb.firstVisibleTab != 0) appendAttr(out, "firstSheet", std::to_string(wb.firstVisibleTab));
    appendAttr(out, "activeTab", std::to_string(wb.activeSheet));
    out += "/></bookViews><sheets>";
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const auto& s = wb.sheets[i];
        out += "<sheet";
        appendAttr(out, "name", s.name);
        appendAttr(out, "sheetId", std::to_string(i + 1));
        if (s.state == Sheet::State::Hidden)
            out += " state=\"hidden\"";
        else if (s.state == Sheet::State::VeryHidden)
            out += " state=\"veryHidden\"";
        appendAttr(out, "r:id", sheetIds[i]);
        out += "/>";
    }
    out += "</sheets>";
    if (!linkIds.empty()) {
        out += "<externalReferences>";
        for (const auto& id : linkIds) {
            out += "<externalReference";
            appendAttr(out, "r:id", id);
            out += "/>";
        }
        out += "</externalReferences>";
    }
    if (!wb.definedNames.empty()) {
        out += "<definedNames>";
        for (const auto& d : wb.definedNames) {
            out += "<definedName";
            appendAttr(out, "name", d.name);
            if (d.sheet) appendAttr(out, "localSheetId", std::to_string(*d.sheet));
            if (d.hidden) out += " hidden=\"1\"";
            out += '>';
            appendEscaped(out, d.formula);
            out += "</definedName>";
        }
        out += "</definedNames>";
    }
    out += "<calcPr calcId=\"191029\"";
    if (wb.fullCalcOnLoad) out += " fullCalcOnLoad=\"1\"";
    out += "/></workbook>";
    return out;
}

std::string_view mainContentType(const Workbook& wb)
{
    if (wb.macroEnabled) return wb.isTemplate ? kMacroTemplateContentType : kMacroWorkbookContentType;
    return wb.isTemplate ? kTemplateContentType : kWorkbookContentType;
}

// The macros a workbook carries (the project and the parts it links to), which only a
// macro-enabled file may hold: a plain workbook with them is one that other programs refuse.
std::set<std::string> macroParts(const Workbook& wb)
{
    std::set<std::string> out;
    std::vector<std::string> pending;
    for (const auto& link : wb.carriedLinks)
        if (detail::relKind(link.type) == "vbaProject") pending.push_back(link.partName);
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!out.insert(name).second) continue;
        for (const auto& p : wb.carriedParts)
            if (p.name == name)
                for (const auto& r : p.relationships)
                    if (!r.external) pending.push_back(resolveTarget(name, r.target));
    }
    return out;
}

void addCarried(PackageWriter& pkg, const std::vector<CarriedPart>& parts, const std::set<std::string>& left = {})
{
    for (const auto& p : parts) {
        if (left.count(p.name)) continue;
        if (pkg.contains(p.name)) continue; // ours, or already carried by another sheet (a shared picture)
        pkg.add(p.name, p.contentType, p.data);
        pkg.addRelationships(p.name, p.relationships);
    }
}

} // namespace

bool detail::SheetNameLess::operator()(const std::string& a, const std::string& b) const
{
    return formula::compareTextIgnoringCase(a, b) < 0;
}

bool isValidSheetName(std::string_view name)
{
    if (name.empty() || utf16Length(name) > 31 || name.front() == '\'' || name.back() == '\'') return false;
    return name.find_first_of(":\\/?*[]") == std::string_view::npos;
}

std::string workbookBytes(const Workbook& wb, const CellSource& source)
{
    check(wb);
    PackageWriter pkg;
    detail::SharedStringTable strings;
    std::vector<Relationship> wbRels;
    std::vector<std::string> sheetIds, linkIds;
    int next = 1;
    auto newId = [&] { return "rId" + std::to_string(next++); };

    std::vector<std::string> sheetParts;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
        sheetIds.push_back(newId());
        wbRels.push_back({sheetIds.back(), relType("worksheet"),
                          "worksheets/sheet" + std::to_string(i + 1) + ".xml", false});
        sheetParts.push_back(part);
    }
    for (std::size_t i = 0; i < wb.externalLinks.size(); ++i) {
        linkIds.push_back(newId());
        wbRels.push_back({linkIds.back(), relType("externalLink"),
                          "externalLinks/externalLink" + std::to_string(i + 1) + ".xml", false});
    }
    wbRels.push_back({newId(), relType("styles"), "styles.xml", false});

    pkg.add(std::string(kWorkbookPart), std::string(mainContentType(wb)), workbookXml(wb, sheetIds, linkIds));
    pkg.add("xl/styles.xml", std::string(kStylesType), detail::writeStyles(wb.styles));
    if (source) {
        // The sheets' texts are gathered side by side, then numbered in sheet order.
        std::vector<std::vector<std::pair<Variant, std::string>>> texts(wb.sheets.size());
        detail::forEachInParallel(wb.sheets.size(), [&](std::size_t i) {
            std::vector<Cell> cells;
            source(i, cells);
            checkStyles(wb.sheets[i], cells, wb.styles);
            for (auto& c : cells)
                if (c.formula.empty() && c.value.isString())
                    texts[i].emplace_back(std::move(c.value), std::move(c.richText));
        });
        for (const auto& sheetTexts : texts)
            for (const auto& [text, rich] : sheetTexts)
                strings.add(text, rich);
    } else {
        for (const auto& sheet : wb.sheets)
            detail::collectStrings(sheet.cells, strings);
    }
    // Each sheet is written and deflated on its thread: its text is never held beside the others'.
    std::vector<DeflatedData> sheetData(wb.sheets.size());
    detail::forEachInParallel(wb.sheets.size(), [&](std::size_t i) {
        if (!source) {
            sheetData[i] = deflateData(detail::writeSheet(wb.sheets[i], strings, wb.date1904));
            return;
        }
        std::vector<Cell> cells;
        source(i, cells);
        sheetData[i] = deflateData(detail::writeSheet(wb.sheets[i], cells, strings, wb.date1904));
    });
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const auto& sheet = wb.sheets[i];
        pkg.addDeflated(sheetParts[i], std::string(kSheetType), std::move(sheetData[i]));
        std::vector<Relationship> rels = sheet.carriedRelationships;
        for (auto& r : rels)
            if (!r.external) r.target = relativeTarget(sheetParts[i], r.target);
        pkg.addRelationships(sheetParts[i], rels);
    }
    if (strings.size() != 0) {
        wbRels.push_back({newId(), relType("sharedStrings"), "sharedStrings.xml", false});
        pkg.add("xl/sharedStrings.xml", std::string(kStringsType), detail::writeSharedStrings(strings));
    }
    for (std::size_t i = 0; i < wb.externalLinks.size(); ++i) {
        const std::string part = "xl/externalLinks/externalLink" + std::to_string(i + 1) + ".xml";
        pkg.add(part, std::string(kLinkType), detail::writeExternalLink(wb.externalLinks[i]));
        pkg.addRelationships(part, {{"rId1", relType("externalLinkPath"), wb.externalLinks[i].target, true}});
    }

    std::vector<Relationship> packageRels{
        {"rId1", relType("officeDocument"), std::string(kWorkbookPart), false}};
    int nextPackage = 2;
    const std::set<std::string> leftOut = wb.macroEnabled ? std::set<std::string>{} : macroParts(wb);
    for (const auto& link : wb.carriedLinks) {
        if (leftOut.count(link.partName)) continue;
        if (link.fromWorkbook)
            wbRels.push_back({newId(), link.type, relativeTarget(kWorkbookPart, link.partName), false});
        else
            packageRels.push_back({"rId" + std::to_string(nextPackage++), link.type, link.partName, false});
    }
    for (const auto& sheet : wb.sheets)
        addCarried(pkg, sheet.carriedParts);
    addCarried(pkg, wb.carriedParts, leftOut);
    pkg.addRelationships(kWorkbookPart, wbRels);
    pkg.addRelationships("", packageRels);
    return pkg.bytes();
}

void saveWorkbook(const Workbook& workbook, const std::string& path, const CellSource& cells)
{
    saveFileAtomically(path, workbookBytes(workbook, cells));
}

} // namespace office::ooxml
