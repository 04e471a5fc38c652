// Reading a workbook package into the model.
#include "office/automation/error.h"
#include "office/ooxml/failure.h"
#include "office/ooxml/parallel.h"
#include "office/ooxml/xlsx.h"
#include "office/ooxml/xlsx_parts.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace office::ooxml {
namespace {

using detail::relKind;

std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

class WorkbookReader
{
  public:
    WorkbookReader(const Package& p, const LoadLimits& limits, SheetConsumer* consumer)
        : package_(p), budget_(limits), consumer_(consumer)
    {
    }

    // Everything but the worksheets' content: the sheets are listed (names and states), and the
    // consumer's begin() has run.
    void readBook()
    {
        const std::string mainPart = findMainPart();
        const std::string type = package_.contentType(mainPart);
        if (type == kTemplateContentType || type == kMacroTemplateContentType)
            wb_.isTemplate = true;
        else if (type != kWorkbookContentType && type != kMacroWorkbookContentType)
            fail("The file is not a workbook (its main part is of type \"" + type + "\").");
        wb_.macroEnabled = type == kMacroWorkbookContentType || type == kMacroTemplateContentType;

        const auto doc = parseXml(package_.data(mainPart), mainPart);
        const auto root = doc.document_element();
        if (localName(root.name()) != "workbook")
            fail("The file is damaged: its main part is not a workbook.");
        std::map<std::string, Relationship> rels;
        for (auto& r : package_.relationships(mainPart))
            rels.emplace(r.id, r);
        auto partOf = [&](const Relationship& r) { return resolveTarget(mainPart, r.target); };

        std::set<std::string> modelledParts;
        for (const auto& [id, r] : rels) {
            const auto kind = relKind(r.type);
            if (r.external) continue;
            if (kind == "styles" && package_.contains(partOf(r))) {
                wb_.styles = detail::readStyles(parseXml(package_.data(partOf(r)), partOf(r)));
                modelledParts.insert(id);
            } else if (kind == "sharedStrings" && package_.contains(partOf(r))) {
                strings_ = detail::readSharedStrings(parseXml(package_.data(partOf(r)), partOf(r)));
                modelledParts.insert(id);
            }
        }

        readWorkbookProperties(root);
        repairFormatIndices();
        readExternalLinks(root, rels, mainPart, modelledParts);
        listSheets(root, rels, mainPart, modelledParts);
        readDefinedNames(root);

        // What the workbook links to that is not modelled (theme, custom XML, …) travels along.
        for (const auto& [id, r] : rels) {
            const auto kind = relKind(r.type);
            if (modelledParts.count(id) || r.external || kind == "calcChain" || kind == "worksheet" ||
                kind == "chartsheet" || kind == "externalLink" || kind == "sharedStrings" ||
                kind == "styles" || kind == "pivotCacheDefinition")
                continue;
            // macros ride along as stored only in a macro-enabled file, where they belong
            if (kind == "vbaProject" && !wb_.macroEnabled) continue;
            const std::string part = partOf(r);
            if (!package_.contains(part)) continue;
            wb_.carriedLinks.push_back({true, r.type, part});
            carry(part, wb_.carriedParts, visitedWorkbookParts_);
        }
        for (const auto& r : package_.relationships("")) {
            if (r.external || relKind(r.type) == "officeDocument") continue;
            const std::string part = resolveTarget("", r.target);
            if (!package_.contains(part)) continue;
            wb_.carriedLinks.push_back({false, r.type, part});
            carry(part, wb_.carriedParts, visitedWorkbookParts_);
        }
        if (consumer_) consumer_->begin(wb_);
    }

    // The content of sheet `i` (as readBook() listed them), handed to the consumer. Sheets are
    // independent once the shared strings are known: several may be read side by side.
    void readSheet(std::size_t i)
    {
        Sheet& sheet = wb_.sheets[i];
        const std::string xml = package_.inflated(parts_[i]);
        budget_.spendElements(startTags(xml));
        detail::RowsPiece piece;
        if (consumer_)
            piece = [&, i](Sheet& s, std::map<int, RowInfo>& rows) {
                const std::size_t formats = wb_.styles.cellXfs.size();
                for (auto& c : s.cells)
                    fix(c.style, formats);
                for (auto& [row, info] : rows)
                    if (info.style >= 0 && static_cast<std::size_t>(info.style) >= formats)
                        info.style = 0;
                return consumer_->rowsRead(i, s, rows);
            };
        detail::readSheet(xml, parts_[i], strings_, wb_.date1904, sheet, budget_, piece);
        repairStyleIndices(sheet);
        carrySheetParts(parts_[i], sheet);
        if (consumer_) consumer_->sheetRead(i, sheet);
    }

    Workbook& workbook() { return wb_; }
    const Workbook& workbook() const { return wb_; }

    Workbook read()
    {
        readBook();
        detail::forEachInParallel(parts_.size(), [&](std::size_t i) { readSheet(i); });
        // the pivot tables of sheets read side by side, named in the order of their sheets
        const auto position = [&](const Workbook::NotKept& n) {
            if (n.kind != Workbook::NotKept::Kind::PivotTable) return std::ptrdiff_t(-1);
            const auto at = std::find_if(wb_.sheets.begin(), wb_.sheets.end(),
                                         [&](const Sheet& s) { return s.name == n.sheet; });
            return at - wb_.sheets.begin();
        };
        std::stable_sort(wb_.notKept.begin(), wb_.notKept.end(),
                         [&](const auto& a, const auto& b) { return position(a) < position(b); });
        return std::move(wb_);
    }

  private:
    std::string findMainPart()
    {
        for (const auto& r : package_.relationships(""))
            if (relKind(r.type) == "officeDocument" && !r.external) return resolveTarget("", r.target);
        fail("The file is not a workbook: the package names no main document.");
    }

    void readWorkbookProperties(pugi::xml_node root)
    {
        if (const auto pr = child(root, "workbookPr")) {
            wb_.date1904 = boolAttr(pr, "date1904", false);
            wb_.codeName = textAttr(pr, "codeName");
        }
        if (const auto calc = child(root, "calcPr"))
            wb_.fullCalcOnLoad = boolAttr(calc, "fullCalcOnLoad", false);
        if (const auto p = child(root, "workbookProtection")) {
            wb_.protection.structure = boolAttr(p, "lockStructure", false);
            wb_.protection.windows = boolAttr(p, "lockWindows", false);
            wb_.protection.password = textAttr(p, "workbookPassword");
        }
        if (const auto view = child(child(root, "bookViews"), "workbookView")) {
            activeTab_ = static_cast<int>(intAttr(view, "activeTab", 0));
            firstTab_ = static_cast<int>(intAttr(view, "firstSheet", 0));
        }
    }

    void listSheets(pugi::xml_node root, const std::map<std::string, Relationship>& rels,
                    const std::string& mainPart, std::set<std::string>& modelled)
    {
        int fileIndex = -1;
        std::set<std::string, detail::SheetNameLess> names;
        for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
            if (localName(s.name()) != "sheet") continue;
            ++fileIndex;
            const std::string id = textAttr(s, "id");
            const auto rel = rels.find(id);
            const std::string state = textAttr(s, "state");
            // A very hidden sheet without a part is left out, as other readers do; any other is damage.
            if (state == "veryHidden" &&
                (rel == rels.end() || !package_.contains(resolveTarget(mainPart, rel->second.target))))
                continue;
            if (rel == rels.end())
                fail("The file is damaged: sheet \"" + textAttr(s, "name") + "\" has no part.");
            modelled.insert(id);
            // Chart sheets, dialog sheets and macro sheets are not kept (see the model's notes).
            if (relKind(rel->second.type) != "worksheet") {
                noteNotKept(relKind(rel->second.type), textAttr(s, "name"));
                continue;
            }
            Sheet sheet;
            sheet.name = textAttr(s, "name");
            if (!isValidSheetName(sheet.name))
                fail("The file is damaged: \"" + sheet.name + "\" is not a valid sheet name.");
            if (!names.insert(sheet.name).second)
                fail("The file is damaged: two sheets are named \"" + sheet.name + "\".");
            sheet.state = state == "hidden"       ? Sheet::State::Hidden
                          : state == "veryHidden" ? Sheet::State::VeryHidden
                                                  : Sheet::State::Visible;
            parts_.push_back(resolveTarget(mainPart, rel->second.target));
            sheetIndex_[fileIndex] = static_cast<int>(wb_.sheets.size());
            wb_.sheets.push_back(std::move(sheet));
        }
        if (wb_.sheets.empty()) fail("The file is damaged: the workbook has no worksheet.");
        const auto mapped = [&](int fileTab) {
            const auto it = sheetIndex_.find(fileTab);
            return it == sheetIndex_.end() ? 0 : it->second;
        };
        wb_.activeSheet = mapped(activeTab_);
        wb_.firstVisibleTab = mapped(firstTab_);
    }

    void carrySheetParts(const std::string& sheetPart, Sheet& sheet)
    {
        std::set<std::string> visited{sheetPart};
        for (auto r : package_.relationships(sheetPart)) {
            const auto kind = relKind(r.type);
            // The page setup is written without its printer settings; pivot tables are not kept.
            if (kind == "printerSettings") continue;
            if (kind == "pivotTable") {
                noteNotKept(kind, sheet.name);
                continue;
            }
            if (!r.external) {
                const std::string part = resolveTarget(sheetPart, r.target);
                if (!package_.contains(part)) continue;
                r.target = part; // absolute in the model: the sheet may be saved under another name
                carry(part, sheet.carriedParts, visited);
            }
            sheet.carriedRelationships.push_back(std::move(r));
        }
    }

    // Records what a save will not keep, once per kind and sheet (sheets are read side by side).
    void noteNotKept(std::string_view kind, const std::string& sheet)
    {
        using Kind = Workbook::NotKept::Kind;
        const Kind k = kind == "chartsheet"    ? Kind::ChartSheet
                       : kind == "dialogsheet" ? Kind::DialogSheet
                       : kind == "pivotTable"  ? Kind::PivotTable
                                               : Kind::MacroSheet;
        const std::lock_guard lock(notKeptMutex_);
        const Workbook::NotKept item{k, sheet};
        if (std::find(wb_.notKept.begin(), wb_.notKept.end(), item) == wb_.notKept.end())
            wb_.notKept.push_back(item);
    }

    // Adds `part` and everything it links to, once each.
    void carry(const std::string& part, std::vector<CarriedPart>& into, std::set<std::string>& visited)
    {
        std::vector<std::string> pending{part};
        while (!pending.empty()) {
            const std::string name = pending.back();
            pending.pop_back();
            if (!visited.insert(lowerAscii(name)).second || !package_.contains(name)) continue;
            CarriedPart p{name, package_.contentType(name), package_.data(name),
                          package_.relationships(name)};
            for (const auto& r : p.relationships)
                if (!r.external) pending.push_back(resolveTarget(name, r.target));
            into.push_back(std::move(p));
        }
    }

    void readExternalLinks(pugi::xml_node root, const std::map<std::string, Relationship>& rels,
                           const std::string& mainPart, std::set<std::string>& modelled)
    {
        for (pugi::xml_node e = child(root, "externalReferences").first_child(); e; e = e.next_sibling()) {
            if (localName(e.name()) != "externalReference") continue;
            const std::string id = textAttr(e, "id");
            const auto rel = rels.find(id);
            if (rel == rels.end()) fail("The file is damaged: an external link has no part.");
            modelled.insert(id);
            const std::string part = resolveTarget(mainPart, rel->second.target);
            std::string target;
            for (const auto& r : package_.relationships(part))
                if (relKind(r.type) == "externalLinkPath" || r.external) target = r.target;
            wb_.externalLinks.push_back(
                detail::readExternalLink(parseXml(package_.data(part), part), target));
        }
    }

    // Indices that point past their lists are set to the default entry, so that what was loaded can
    // always be saved again (the other office repairs such files the same way).
    static void fix(int& index, std::size_t size)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= size) index = 0;
    }

    void repairFormatIndices()
    {
        auto& st = wb_.styles;
        for (auto& x : st.cellXfs) {
            fix(x.fontId, st.fonts.size());
            fix(x.fillId, st.fills.size());
            fix(x.borderId, st.borders.size());
        }
    }

    void repairStyleIndices(Sheet& sheet) const
    {
        const std::size_t formats = wb_.styles.cellXfs.size();
        for (auto& c : sheet.cells)
            fix(c.style, formats);
        for (auto& c : sheet.columns)
            fix(c.style, formats);
        for (auto& [row, info] : sheet.rows)
            if (info.style >= 0 && static_cast<std::size_t>(info.style) >= formats) info.style = 0;
    }

    void readDefinedNames(pugi::xml_node root)
    {
        for (pugi::xml_node n = child(root, "definedNames").first_child(); n; n = n.next_sibling()) {
            if (localName(n.name()) != "definedName") continue;
            DefinedName d;
            d.name = textAttr(n, "name");
            d.formula = innerText(n);
            d.hidden = boolAttr(n, "hidden", false);
            if (attr(n, "localSheetId")) {
                const auto it = sheetIndex_.find(static_cast<int>(intAttr(n, "localSheetId", -1)));
                if (it == sheetIndex_.end()) continue; // local to a sheet we do not keep
                d.sheet = it->second;
            }
            wb_.definedNames.push_back(std::move(d));
        }
    }

    const Package& package_;
    detail::LoadBudget budget_;
    SheetConsumer* consumer_;
    Workbook wb_;
    std::vector<detail::StringItem> strings_;
    std::vector<std::string> parts_; // of each sheet of wb_
    std::map<int, int> sheetIndex_; // position in the file's sheet list -> index in wb_.sheets
    int activeTab_ = 0;
    int firstTab_ = 0;
    std::set<std::string> visitedWorkbookParts_;
    std::mutex notKeptMutex_;
};

} // namespace

Workbook readWorkbook(const Package& package, const LoadLimits& loadLimits, SheetConsumer* consumer)
{
    return WorkbookReader(package, loadLimits, consumer).read();
}

struct WorkbookOnDemand::Impl
{
    Impl(Package p, const LoadLimits& l, SheetConsumer& consumer)
        : package(std::move(p)), limits(l), reader(package, limits, &consumer)
    {
    }
    Package package;
    LoadLimits limits; // the reader's budget refers to these
    WorkbookReader reader;
};

WorkbookOnDemand::WorkbookOnDemand(Package package, const LoadLimits& limits, SheetConsumer& consumer)
    : impl_(std::make_unique<Impl>(std::move(package), limits, consumer))
{
    impl_->reader.readBook();
}

WorkbookOnDemand::~WorkbookOnDemand() = default;

const Workbook& WorkbookOnDemand::workbook() const
{
    return impl_->reader.workbook();
}

void WorkbookOnDemand::readSheet(std::size_t index)
{
    Sheet& sheet = impl_->reader.workbook().sheets.at(index);
    try {
        impl_->reader.readSheet(index);
    } catch (...) {
        sheet.cells.clear();
        sheet.rows.clear();
        throw;
    }
}

Workbook loadWorkbook(const std::string& path, const ZipLimits& limits, const LoadLimits& loadLimits,
                      SheetConsumer* consumer)
{
    try {
        return readWorkbook(Package::fromFile(path, limits), loadLimits, consumer);
    } catch (const Error& e) {
        // Name the file: the lower layers only know parts. An encrypted file's message stands alone.
        if (e.description().find(path) != std::string::npos || e.description() == kEncryptedMessage) throw;
        fail("\"" + path + "\": " + e.description());
    }
}

Workbook loadWorkbookFromBytes(std::string_view bytes, const ZipLimits& limits, const LoadLimits& loadLimits)
{
    return readWorkbook(Package::fromBytes(bytes, limits), loadLimits);
}

} // namespace office::ooxml
