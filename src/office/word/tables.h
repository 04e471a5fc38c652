#pragma once
// Document.Tables: the top-level tables of the main text; a cell by row and by the cell's place in
// its row.

#include "office/word/core.h"

namespace office::word {

class Tables : public Object
{
  public:
    explicit Tables(std::weak_ptr<Document> doc) : doc_(std::move(doc)) {}
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
};

class Table : public Object
{
  public:
    Table(std::weak_ptr<Document> doc, pugi::xml_node table) : doc_(std::move(doc)), table_(table) {}
    const MemberTable& members() const override;
    // The table, checked to be still in the document.
    pugi::xml_node node() const;
    Document& document() const;

  private:
    std::weak_ptr<Document> doc_;
    pugi::xml_node table_;
};

class Cell : public Object
{
  public:
    Cell(std::shared_ptr<Table> table, long row, long column);
    const MemberTable& members() const override;
    // The cell element; error 5941 when the row or the cell is missing.
    pugi::xml_node node() const;
    Table& table() const { return *table_; }

  private:
    std::shared_ptr<Table> table_;
    long row_, column_;
};

// Cell.Range: its Text is the cell's text; writing it replaces the cell's content.
class CellRange : public Object
{
  public:
    explicit CellRange(std::shared_ptr<Cell> cell) : cell_(std::move(cell)) {}
    const MemberTable& members() const override;

  private:
    std::shared_ptr<Cell> cell_;
};

} // namespace office::word
