#include "office/calc/workbook.h"

#include "office/automation/utf16.h"
#include "office/calc/errors.h"
#include "office/calc/names.h"

#include <algorithm>

namespace office::calc {

Workbook::Workbook(std::shared_ptr<FormulaHooks> hooks) : hooks_(std::move(hooks))
{
    if (!hooks_) hooks_ = std::make_shared<FormulaHooks>();
}

Workbook::~Workbook()
{
    hooks_->workbookClosing(*this);
}

Sheet& Workbook::sheetAt(int index)
{
    if (index < 0 || index >= sheetCount()) fail(why::NoSuchSheet);
    return *sheets_[static_cast<std::size_t>(index)];
}

const Sheet& Workbook::sheetAt(int index) const
{
    return const_cast<Workbook&>(*this).sheetAt(index);
}

Sheet* Workbook::findSheet(std::string_view name)
{
    for (auto& s : sheets_)
        if (sameName(s->name(), name)) return s.get();
    return nullptr;
}

const Sheet* Workbook::findSheet(std::string_view name) const
{
    return const_cast<Workbook&>(*this).findSheet(name);
}

int Workbook::indexOf(SheetId id) const
{
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->id() == id) return static_cast<int>(i);
    return -1;
}

Sheet& Workbook::sheet(SheetId id)
{
    const int i = indexOf(id);
    if (i < 0) fail(why::NoSuchSheet);
    return *sheets_[static_cast<std::size_t>(i)];
}

const Sheet& Workbook::sheet(SheetId id) const
{
    return const_cast<Workbook&>(*this).sheet(id);
}

void Workbook::requireStructure() const
{
    if (!protection_.mayChangeStructure()) fail(why::ProtectedStructure);
}

void Workbook::requireNewName(std::string_view name, const Sheet* except) const
{
    if (!validSheetName(name)) fail(why::BadSheetName);
    for (const auto& s : sheets_)
        if (s.get() != except && sameName(s->name(), name)) fail(why::DuplicateSheetName);
}

std::string Workbook::nextDefaultName() const
{
    for (int n = 1;; ++n) {
        std::string name = "Sheet" + std::to_string(n);
        if (!findSheet(name)) return name;
    }
}

int Workbook::visibleCount() const
{
    return static_cast<int>(
        std::count_if(sheets_.begin(), sheets_.end(), [](const auto& s) { return s->visible(); }));
}

SheetId Workbook::nearestVisible(int index, SheetId except) const
{
    for (int i = index + 1; i < sheetCount(); ++i)
        if (sheets_[i]->visible() && sheets_[i]->id() != except) return sheets_[i]->id();
    for (int i = index - 1; i >= 0; --i)
        if (sheets_[i]->visible() && sheets_[i]->id() != except) return sheets_[i]->id();
    return 0;
}

Sheet& Workbook::appendSheetAsLoaded(std::string_view name, Visibility v)
{
    sheets_.push_back(std::make_unique<Sheet>(nextId_++, std::string(name)));
    sheets_.back()->setVisibility(v);
    if (active_ == 0 && v == Visibility::Visible) active_ = sheets_.back()->id();
    return *sheets_.back();
}

Sheet& Workbook::addSheet(int position, std::string_view name)
{
    requireStructure();
    std::string chosen = name.empty() ? nextDefaultName() : std::string(name);
    requireNewName(chosen, nullptr);
    if (position < 0 || position > sheetCount()) position = sheetCount();
    auto it =
        sheets_.insert(sheets_.begin() + position, std::make_unique<Sheet>(nextId_++, std::move(chosen)));
    active_ = (*it)->id();
    return **it;
}

void Workbook::renameSheet(SheetId id, std::string_view name)
{
    Sheet& s = sheet(id);
    if (s.name() == name) return;
    requireStructure();
    requireNewName(name, &s);
    const std::string old = s.name();
    s.setName(std::string(name));
    hooks_->sheetRenamed(*this, id, old);
}

void Workbook::deleteSheet(SheetId id)
{
    const int index = indexOf(id);
    if (index < 0) fail(why::NoSuchSheet);
    requireStructure();
    Sheet& s = *sheets_[static_cast<std::size_t>(index)];
    if (s.visible() && visibleCount() == 1) fail(why::LastVisibleSheet);
    hooks_->sheetRemoving(*this, id);
    if (active_ == id) active_ = nearestVisible(index, id);
    std::erase_if(names_, [&](const DefinedName& n) { return n.scope == id; });
    sheets_.erase(sheets_.begin() + index);
}

void Workbook::moveSheet(SheetId id, int newIndex)
{
    const int index = indexOf(id);
    if (index < 0) fail(why::NoSuchSheet);
    requireStructure();
    newIndex = std::clamp(newIndex, 0, sheetCount() - 1);
    auto moving = std::move(sheets_[static_cast<std::size_t>(index)]);
    sheets_.erase(sheets_.begin() + index);
    sheets_.insert(sheets_.begin() + newIndex, std::move(moving));
}

Sheet& Workbook::copySheet(SheetId id, int position)
{
    const Sheet& original = sheet(id);
    requireStructure();
    // "Name (2)", "Name (3)" …, the base cut so that the whole stays within 31 characters
    std::string name;
    for (int n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        std::string base = original.name();
        while (utf16Length(base) + suffix.size() > 31) {
            std::size_t cut = base.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
                --cut;
            base.erase(cut);
        }
        name = base + suffix;
        if (!findSheet(name)) break;
    }
    if (position < 0 || position > sheetCount()) position = sheetCount();
    auto copy = std::make_unique<Sheet>(original);
    copy->id_ = nextId_++;
    copy->setName(name);
    copy->setVisibility(Visibility::Visible);
    const SheetId copyId = copy->id();
    std::vector<DefinedName> scoped;
    for (const auto& n : names_)
        if (n.scope == id) {
            scoped.push_back(n);
            scoped.back().scope = copyId;
        }
    auto it = sheets_.insert(sheets_.begin() + position, std::move(copy));
    names_.insert(names_.end(), scoped.begin(), scoped.end());
    active_ = copyId;
    hooks_->sheetCopied(*this, id, copyId);
    return **it;
}

void Workbook::setVisibility(SheetId id, Visibility v)
{
    Sheet& s = sheet(id);
    if (s.visibility() == v) return;
    requireStructure();
    if (s.visible() && visibleCount() == 1) fail(why::LastVisibleSheet);
    s.setVisibility(v);
    if (active_ == id && v != Visibility::Visible) active_ = nearestVisible(indexOf(id), id);
}

void Workbook::activate(SheetId id)
{
    if (!sheet(id).visible()) fail(why::HiddenSheet);
    active_ = id;
}

Sheet& Workbook::activeSheet()
{
    if (sheets_.empty()) fail(why::NoSuchSheet);
    const int i = indexOf(active_);
    return i >= 0 ? *sheets_[static_cast<std::size_t>(i)] : *sheets_.front();
}

const Sheet& Workbook::activeSheet() const
{
    return const_cast<Workbook&>(*this).activeSheet();
}

namespace {

// "=参数!$A$8:$H$83" → "$A$8:$H$83"; the sheet prefix (quoted or not) is dropped.
std::string_view areaText(std::string_view refersTo)
{
    if (!refersTo.empty() && refersTo.front() == '=') refersTo.remove_prefix(1);
    const auto bang = refersTo.rfind('!');
    if (bang != std::string_view::npos) refersTo.remove_prefix(bang + 1);
    return refersTo;
}

// "$2:$7" or "$A:$B" or both separated by a comma.
bool parseTitles(std::string_view text, PageSetup& ps)
{
    std::optional<std::pair<int, int>> rows, cols;
    const auto areas = parsePrintArea(text);
    if (!areas) return false;
    for (const auto& a : *areas) {
        if (a.wholeRows() && !rows)
            rows = std::pair{a.row1, a.row2};
        else if (a.wholeCols() && !cols)
            cols = std::pair{a.col1, a.col2};
        else
            return false;
    }
    ps.titleRows = rows;
    ps.titleCols = cols;
    return true;
}

} // namespace

void Workbook::defineName(std::string_view name, std::optional<SheetId> scope, std::string_view refersTo,
                          FormulaPtr formula)
{
    if (!validDefinedName(name)) fail(why::BadName);
    if (scope) sheet(*scope); // fails for an unknown sheet
    if (scope && (sameName(name, kPrintArea) || sameName(name, kPrintTitles))) {
        // each area is read with the sheet prefix dropped: "=表!$A$8:$H$83,表!$A$90:$H$99"
        std::string areas;
        std::string_view rest = refersTo;
        if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
        while (true) {
            const auto comma = rest.find(',');
            if (!areas.empty()) areas += ',';
            areas += areaText(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        PageSetup& ps = sheet(*scope).pageSetup();
        if (sameName(name, kPrintArea)) {
            auto parsed = parsePrintArea(areas);
            if (!parsed) fail(why::BadName);
            ps.printArea = std::move(*parsed);
        } else {
            PageSetup trial = ps;
            if (!parseTitles(areas, trial)) fail(why::BadName);
            ps = std::move(trial);
        }
        return;
    }
    for (auto& n : names_)
        if (n.scope == scope && sameName(n.name, name)) {
            n.refersTo = std::string(refersTo);
            n.formula = std::move(formula);
            hooks_->namesChanged(*this);
            return;
        }
    names_.push_back({std::string(name), scope, std::string(refersTo), std::move(formula), true});
    hooks_->namesChanged(*this);
}

const DefinedName* Workbook::findName(std::string_view name, std::optional<SheetId> scope) const
{
    for (const auto& n : names_)
        if (n.scope == scope && sameName(n.name, name)) return &n;
    return nullptr;
}

bool Workbook::deleteName(std::string_view name, std::optional<SheetId> scope)
{
    if (scope && (sameName(name, kPrintArea) || sameName(name, kPrintTitles))) {
        PageSetup& ps = sheet(*scope).pageSetup();
        if (sameName(name, kPrintArea)) {
            const bool had = !ps.printArea.empty();
            ps.printArea.clear();
            return had;
        }
        const bool had = ps.titleRows || ps.titleCols;
        ps.titleRows.reset();
        ps.titleCols.reset();
        return had;
    }
    const auto before = names_.size();
    std::erase_if(names_, [&](const DefinedName& n) { return n.scope == scope && sameName(n.name, name); });
    if (names_.size() == before) return false;
    hooks_->namesChanged(*this);
    return true;
}

} // namespace office::calc
