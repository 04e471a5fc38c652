#pragma once
// The formula engine's inside (private to formula_engine.cpp, recalc.cpp and
// workbook_provider.cpp): the registry of workbooks, the dependency graph and the calculation.
//
// Every formula cell of an open workbook is a node keyed by its address. A node knows the areas it
// reads as written (its precedents); the reverse indices answer "who reads this cell": single
// cells by address, areas by the columns they cover (wide areas per sheet). A write marks the
// readers of the written cells dirty, transitively; reading a dirty cell calculates it, its dirty
// precedents first, with an explicit stack so that a chain of 200,000 formulas does not recurse.
//
// Rows and columns are stored as keys of the sheet's axes, not as indices ("keyed" addresses and
// areas below): inserting or deleting rows or columns moves the keys, and nothing that only moved
// is touched. Each node also lists the stretches of rows and of columns where an inserted or
// deleted line changes the text of one of its references (its crossings): an edit rewrites and
// re-indexes only the formulas whose crossings hold it, and marks only what its cells' moving can
// change. The lines inside an area a node reads count as crossings too: an edit there changes the
// area's cells.

#include "office/calc/formula_engine.h"
#include "office/calc/grid_axis.h"
#include "office/calc/inline_list.h"
#include "office/formula/formula.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace office::calc {

namespace fx = office::formula;

// Neighbouring cells of a column hash to neighbouring buckets: a calculation walking down a column
// then walks the table's memory in order instead of missing the cache at every cell.
struct AddressHash
{
    std::size_t operator()(const fx::CellAddress& a) const noexcept
    {
        return (std::size_t(a.sheet.book) << 48) ^ (std::size_t(a.sheet.sheet) << 32) ^
               (std::size_t(a.col) << 16) ^ std::size_t(a.row);
    }
};

struct FormulaEngine::State
{
    // --- registry
    struct OpenBook
    {
        Workbook* wb = nullptr;
        std::string fullName;
        std::uint32_t id = 0;
    };
    struct ClosedBook
    {
        std::string path;
        std::shared_ptr<const Workbook> wb; // null: missing or unreadable
        // Reads its sheets as references name them; null where wb is read whole (saved link values).
        std::shared_ptr<ClosedWorkbook> file;
        std::uint32_t id = 0;
        std::uint32_t heldBy = 0; // the open workbook whose saved link values these are; 0: the file
    };
    std::vector<OpenBook> open;
    std::vector<ClosedBook> closed;
    std::uint32_t nextBookId = 1;
    std::shared_ptr<ExternalFiles> files;

    // --- graph
    enum class Visit : std::uint8_t { Idle, Expanding, Evaluating };
    struct Crossed
    {
        fx::SheetId sheet;
        bool columns;
    };
    struct Node
    {
        FormulaPtr formula;
        InlineList<fx::Area, 1> precedents; // keyed
        bool dirty = true;
        // The sheets of its own workbook that its references name, as found when it was indexed
        // (sheet 0: a name that found no sheet).
        InlineList<fx::SheetId, 1> named;
        bool alwaysDirty = false; // volatile, or reading a sheet that does not exist (yet)
        bool circular = false;    // its last calculation met itself (its result shows 0)
        bool inCycle = false;     // met during the calculation under way
        Visit visit = Visit::Idle;
        std::uint32_t serial = 0;             // tells it from a node indexed later at its address
        InlineList<Crossed, 2> crossedSheets; // the sheet and axis of each of its crossings
    };
    using Columns = InlineList<std::uint16_t, 4>;
    // Column keys as the graph's lists hold them: a sheet's column keys stay below kMaxColumnKey
    // (past it the graph is built again, which numbers the columns afresh).
    static constexpr int kMaxColumnKey = 0xFFFF;
    // A formula that reads a cell (its keyed address); the node's address is stable while it is
    // indexed.
    struct Reader
    {
        fx::CellAddress at;
        Node* node;
    };
    struct AreaReader
    {
        fx::Area area;
        Reader reader;
    };
    std::unordered_map<fx::CellAddress, Node, AddressHash> nodes; // by keyed address
    std::unordered_map<fx::CellAddress, InlineList<Reader, 1>, AddressHash> cellReaders;
    // The keys of cellReaders by sheet, for areas too large to look up cell by cell.
    // by sheet and row key, their columns
    std::unordered_map<fx::SheetId, std::unordered_map<int, Columns>> readCells;
    std::unordered_map<std::uint64_t, std::vector<AreaReader>> columnReaders; // key: sheet and column
    // Areas within one row (a row's total across its columns) by sheet and row key: one entry for
    // the area, not one per column it covers.
    std::unordered_map<std::uint64_t, InlineList<AreaReader, 1>> rowReaders;
    std::unordered_map<fx::SheetId, std::vector<AreaReader>> wideReaders;
    std::unordered_set<fx::CellAddress, AddressHash> alwaysDirty;
    // The formulas of each sheet by row key (their columns), and how many formulas of a sheet name
    // another one (key: the formula's sheet, the named one): a structural edit visits only the
    // sheets that can be reached.
    std::unordered_map<fx::SheetId, std::unordered_map<int, Columns>> rowNodes;
    std::map<std::pair<fx::SheetId, fx::SheetId>, int> naming;
    std::unordered_map<fx::SheetId, std::optional<fx::Area>> usedCache;
    bool stale = false; // the graph no longer matches the cells: rebuild before use

    // --- rows, columns and their edits
    struct Axes
    {
        RowAxis rows;
        ColumnAxis cols;
    };
    std::unordered_map<fx::SheetId, Axes> axes;
    // Lines lo…hi (keys) of a sheet where an inserted or deleted row (or column) changes the text
    // of the formula at `node`; entries of nodes removed since stay until the list is compacted.
    struct Crossing
    {
        fx::CellAddress node;
        int lo;
        int hi;
        std::uint32_t serial;
    };
    struct CrossingList
    {
        std::vector<Crossing> list;
        std::size_t dead = 0;
    };
    std::unordered_map<fx::SheetId, CrossingList> crossings[2]; // rows, columns
    bool crossingAlive(const Crossing& c) const;
    // Drops the entries of removed nodes once they are half the list.
    void compact(CrossingList& crossings);
    std::uint32_t nextSerial = 1;
    // Formulas whose result depends on where cells are (ROW(), COLUMN()): a structural edit
    // marks them all.
    std::unordered_set<fx::CellAddress, AddressHash> positional;
    // Formulas that read through a defined name: an edit moves what the name reads while their own
    // text stays, so a structural edit indexes them all again.
    std::unordered_set<fx::CellAddress, AddressHash> byName;
    // The formulas found by the last plan of an edit (keyed), and those of the columns it deletes:
    // taken out when it is applied, and indexed again where their cells remain.
    struct PlannedEdit
    {
        const Workbook* wb = nullptr;
        StructuralEdit edit;
        std::vector<fx::CellAddress> candidates;
    };
    std::optional<PlannedEdit> planned;

    // --- calculation
    CalculationMode mode = CalculationMode::Automatic;
    bool calculating = false; // inside calculate(): dirty precedents are calculated even in manual mode
    // Calculations started from inside an evaluation (a reference met only while evaluating, such
    // as INDIRECT's) nest at most kMaxNesting deep; beyond it the read throws CalculateFirst and
    // the outermost calculation takes the cell on its own stack.
    static constexpr int kMaxNesting = 64;
    int nesting = 0;
    // The formulas being calculated, each waiting for the next: a read of one of them closes a
    // circle through all that follow it.
    std::vector<Node*> path;
    // The formula calculated last: the next one often reads it (down a column, a running total),
    // found without a lookup. Cleared when a node goes.
    Reader lastCalculated{};
    // The formulas each calculation under way has still to visit, by depth of nesting (the
    // deque keeps those of the outer ones in place while an inner one starts).
    std::deque<std::vector<std::pair<fx::CellAddress, Node*>>> stacks;
    // Formulas put back on the outermost stack to wait for a CalculateFirst cell: one asked for
    // again before it is done lies on a circle.
    std::unordered_set<fx::CellAddress, AddressHash> waiting;
    std::function<double()> clock;
    // Where adjust() changed a formula during the current structural edit (the cell's position
    // after the edit, not keyed): it is indexed again and its result may change.
    std::vector<fx::CellAddress> adjustedAt;

    // registry.cpp-like helpers (formula_engine.cpp)
    OpenBook* findOpen(const Workbook& wb);
    const OpenBook* findOpen(std::uint32_t id) const;
    std::uint32_t idOf(Workbook& wb); // attaches an unknown workbook unnamed
    const Workbook* book(std::uint32_t id) const;
    const Sheet* sheet(const fx::SheetId& id) const;
    Sheet* openSheet(const fx::SheetId& id);
    // The sheet of that name in an open or closed workbook.
    std::optional<fx::SheetId> sheetNamed(std::uint32_t book, std::string_view name);
    // `from` is the workbook whose formula names the other one: a held workbook reads its saved
    // link values instead of files (see WorkbookLinks).
    std::optional<fx::SheetId> external(std::uint32_t from, std::string_view book, std::string_view sheet);
    std::string nameOf(const Workbook& wb) const;

    // rows and columns (recalc.cpp): current addresses and areas to keyed ones and back (row or
    // column 0: gone)
    const Axes& axesOf(const fx::SheetId& sheet) const;
    fx::CellAddress keyed(const fx::CellAddress& at) const;
    fx::CellAddress current(const fx::CellAddress& key) const;
    fx::Area keyedArea(const fx::Area& area) const;
    fx::Area currentArea(const fx::Area& key) const;
    static fx::Area currentArea(const fx::Area& key, const Axes& axes);

    // the graph (recalc.cpp); nodes are given by keyed address
    void addNode(const fx::CellAddress& key, FormulaPtr formula);
    void removeNode(const fx::CellAddress& key);
    // Keyed addresses of the formulas whose text an edit of `sheet` may change.
    std::vector<fx::CellAddress> crossing(const fx::SheetId& sheet, const StructuralEdit& edit);
    // Rows `first`…`last` of the sheet leave the graph (their formulas are gone).
    void removeRows(const fx::SheetId& sheet, int first, int last);
    void rebuild();
    // Before a full recalculation of a graph that matches the cells: those reading through a
    // defined name are indexed again (a name is redefined without telling us).
    void reindexByName();
    // The out-of-date formulas of the open workbooks (with `all`, every formula, marked first).
    std::vector<std::pair<fx::CellAddress, Node*>> toCalculate(bool all);
    // Brings the formulas up to date, each with what it reads first.
    void calculate(const std::vector<std::pair<fx::CellAddress, Node*>>& formulas);
    void ensureFresh()
    {
        if (stale) rebuild();
    }
    // Marks dirty every formula that reads a cell of `area`, and their readers in turn; with
    // `singleCells` false, of those reading `area` only the ones reading it through an area.
    void markReaders(const fx::Area& area, bool singleCells = true);
    void markDirty(const fx::CellAddress& key);
    void markAlwaysDirty();
    // Whether a formula on `host` may name `edited` (true while the graph is stale).
    bool mayName(const fx::SheetId& host, const fx::SheetId& edited) const;
    // Updates the nodes of `area` from the cells stored there, then marks what changed.
    void cellsChanged(const fx::SheetId& sheet, const Range& area);
    // Brings one formula cell (keyed) up to date (its dirty precedents first).
    void ensure(const fx::CellAddress& key);
    // The node of a formula cell (keyed), if any.
    Node* node(const fx::CellAddress& key)
    {
        if (lastCalculated.node && lastCalculated.at == key) return lastCalculated.node;
        auto it = nodes.find(key);
        return it == nodes.end() ? nullptr : &it->second;
    }
    void ensure(const fx::CellAddress& key, Node& node);
    // Calculates one node now, with the values as they stand (manual mode, a formula just entered).
    void evaluateNode(const fx::CellAddress& key, Node& node);
    static bool keepsSavedResult(const Sheet& sheet, const fx::CellAddress& at, const fx::Formula& formula);
    bool computes() const { return mode == CalculationMode::Automatic || calculating; }
    void forget(const fx::SheetId& sheet) { usedCache.erase(sheet); }
};

inline std::uint64_t columnKey(const fx::SheetId& s, int col)
{
    return (std::uint64_t(s.book) << 40) ^ (std::uint64_t(s.sheet) << 16) ^ std::uint64_t(col);
}

inline std::uint64_t rowKey(const fx::SheetId& s, int key)
{
    return (std::uint64_t(s.book) << 52) ^ (std::uint64_t(s.sheet) << 32) ^ std::uint32_t(key);
}

// Whether a keyed area lies within one row that the row index can name (keys are not in the
// order of the lines: two different column keys make more than one column).
inline bool withinOneRow(const fx::Area& keyed)
{
    return keyed.top == keyed.bottom && keyed.top > 0 && keyed.left != keyed.right;
}

inline CellPos posOf(const fx::CellAddress& a)
{
    return {a.row, a.col};
}

} // namespace office::calc
