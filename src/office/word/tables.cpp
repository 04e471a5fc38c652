#include "office/word/tables.h"

#include "office/word/document.h"
#include "office/writer/tables.h"

#include <algorithm>

namespace office::word {
namespace {

std::shared_ptr<Document> lockDoc(const std::weak_ptr<Document>& w)
{
    return StoryRef{w, nullptr}.document().self();
}

} // namespace

const MemberTable& Tables::members() const
{
    using T = Tables;
    static const auto t =
        MemberTableOf<T>("Tables")
            .property("Count",
                      [](T& t, const Params&) {
                          return Variant(static_cast<long>(
                              writer::topLevelTables(lockDoc(t.doc_)->model().main()).size()));
                      })
            .method("Item",
                    [](T& t, const Params& p) {
                        const auto all = writer::topLevelTables(lockDoc(t.doc_)->model().main());
                        const long i = argLong(p[0]);
                        if (i < 1 || i > static_cast<long>(all.size())) failMissingMember();
                        return Variant(make<Table>(t.doc_, all[i - 1]));
                    },
                    {"Index"});
    return t;
}

Document& Table::document() const
{
    return *lockDoc(doc_);
}

pugi::xml_node Table::node() const
{
    const auto all = writer::topLevelTables(document().model().main());
    if (std::find(all.begin(), all.end(), table_) == all.end())
        fail(kCommandFailed, "The object has been deleted: the table is gone.");
    return table_;
}

const MemberTable& Table::members() const
{
    using T = Table;
    static const auto t =
        MemberTableOf<T>("Table")
            .method("Cell",
                    [](T& t, const Params& p) {
                        auto cell = std::make_shared<Cell>(std::static_pointer_cast<T>(t.shared_from_this()),
                                                           argLong(p[0]), argLong(p[1]));
                        cell->node();
                        return Variant(ObjectRef(cell));
                    },
                    {"Row", "Column"})
            .property("RowCount", [](T& t, const Params&) { return Variant(writer::rowCount(t.node())); });
    return t;
}

Cell::Cell(std::shared_ptr<Table> table, long row, long column)
    : table_(std::move(table)), row_(row), column_(column)
{
}

pugi::xml_node Cell::node() const
{
    const pugi::xml_node cell = writer::tableCell(table_->node(), row_, column_);
    if (!cell) failMissingMember();
    return cell;
}

const MemberTable& Cell::members() const
{
    using C = Cell;
    static const auto t =
        MemberTableOf<C>("Cell")
            .property("Range",
                      [](C& c, const Params&) {
                          c.node();
                          return Variant(make<CellRange>(std::static_pointer_cast<C>(c.shared_from_this())));
                      })
            .property("RowIndex", [](C& c, const Params&) { return Variant(c.row_); })
            .property("ColumnIndex", [](C& c, const Params&) { return Variant(c.column_); });
    return t;
}

const MemberTable& CellRange::members() const
{
    using R = CellRange;
    static const auto t = MemberTableOf<R>("Range").property(
        "Text",
        [](R& r, const Params&) {
            // As the object model gives it: the cell's paragraphs, then the end-of-cell mark.
            return Variant(writer::cellText(r.cell_->table().document().model().main(), r.cell_->node()) +
                           "\a");
        },
        [](R& r, const Params&, const Variant& v) {
            Document& d = r.cell_->table().document();
            writer::setCellText(d.model().main(), r.cell_->node(), argText(v));
            d.touch();
        });
    return t;
}

} // namespace office::word
