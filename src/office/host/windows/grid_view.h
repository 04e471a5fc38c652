#pragma once
// The grid of a workbook window: a virtual view of the active sheet (only the rows and columns in
// sight are drawn), with row and column headers, the selection and the cell editor. Everything the
// user does goes through the object model, so protection refuses here exactly as it refuses a
// command; the selection is written to the sheet's view, where ActiveCell and Selection read it.

#include "office/calc/workbook.h"
#include "office/excel/workbook.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPixmap>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace office::windows {

class GridView : public QAbstractScrollArea
{
  public:
    explicit GridView(std::shared_ptr<excel::Workbook> book, QWidget* parent = nullptr);

    // Measures the sheet again and repaints (after the model changed).
    void refresh();
    // The cell that the view shows at a point of the viewport; nullopt on a header or beyond.
    std::optional<calc::CellPos> cellAt(QPoint viewportPoint) const;
    QRect cellRect(calc::CellPos pos) const; // in viewport coordinates
    void select(const calc::Range& area, calc::CellPos active);
    void scrollTo(calc::CellPos pos);
    // Selects an area of the active sheet as the user's own selection, and brings it into sight.
    void goTo(const calc::Range& area);
    // Application.Calculate, or CalculateFull when `full`.
    void calculate(bool full);

    // Edits of the user, through the object model; a refusal is shown to the user and changes
    // nothing.
    void startEditing(const QString& initial, bool replace);
    bool commitEditing(); // false when the entry was refused (the editor stays open)
    void cancelEditing();
    bool editing() const { return editor_->isVisible(); }
    QLineEdit* editor() const { return editor_; }
    // What editing the cell starts from: the formula of the cell (of a merged area's top left cell),
    // behind an apostrophe where entering it unchanged needs one. Throws what reading it throws.
    QString editText(calc::CellPos at) const;
    // What Enter does with a typed text: write it to the active cell; false when refused (told).
    bool enter(const QString& text);
    void clearSelection();
    void copySelection();
    void paste();
    void insertRowsOrColumns();
    void deleteRowsOrColumns();

    // Called after the model changed through this view or the selection moved.
    void setOnChanged(std::function<void()> f) { onChanged_ = std::move(f); }
    // Shows an error of the model to the user.
    void setOnRefused(std::function<void(const std::string&)> f) { onRefused_ = std::move(f); }

    int headerWidth() const { return headerWidth_; }
    int headerHeight() const { return headerHeight_; }

  protected:
    // Every event is handled at its boundary: what the model throws is told, never let through.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the grid shows, to tell whether a sync needs a repaint.
    struct Picture
    {
        calc::SheetId sheet = 0;
        calc::SheetView view;
        calc::Range drawn;
        std::vector<double> rowTops, colLefts;
        std::vector<std::pair<Variant, calc::StyleId>> cells;
        std::vector<calc::Range> merges;
        bool operator==(const Picture&) const = default;
    };
    Picture picture() const;
    // The rows and columns in sight, widened to whole merged areas.
    calc::Range drawnRange() const;
    calc::Sheet& sheet() const;
    void paintFrame(QPainter& painter);
    double unitsPerPoint() const;
    void measure();
    void updateScrollBars();
    int rowAtY(double y) const; // y in sheet pixels
    int colAtX(double x) const;
    void moveActive(int dRow, int dCol, bool extend);
    // Makes `to` the active cell, or with `extend` the far corner of the selection, in sight.
    void land(calc::CellPos to, bool extend);
    // The cell a step reaches from `from`: hidden rows and columns are stepped over, and so are
    // the cells the user may not select (unless `extend`); `from` when there is none.
    calc::CellPos step(calc::CellPos from, int dRow, int dCol, bool extend) const;
    // Whether the user may select the cell: a protected sheet may keep its locked cells, or every
    // cell, out of reach.
    bool selectable(calc::CellPos pos) const;
    bool onlyUnlockedSelectable() const;
    // On such a sheet Tab and Enter go on to the next unlocked cell along the rows (Tab) or down
    // the columns (Enter), from the end round to the start; nullopt when there is none.
    std::optional<calc::CellPos> nextUnlocked(calc::CellPos from, bool alongRows, bool back) const;
    void tabKey(bool back);
    void enterKey(bool up);
    void pageKey(int direction, bool extend);
    // Ctrl+arrow: the end of the block of filled cells, or the next filled cell, or the sheet's edge.
    calc::CellPos dataEdge(calc::CellPos from, int dRow, int dCol) const;
    void placeEditor();
    // Runs an edit of the user at its boundary: a failure is told and changes nothing.
    bool edit(const std::function<void()>& action);
    ObjectRef rangeObject(const calc::Range& area) const;

    std::shared_ptr<excel::Workbook> book_;
    std::vector<double> rowTop_; // sheet pixels; index r is the top of row r, [kMaxRows+1] the end
    std::vector<double> colLeft_;
    int headerWidth_ = 46;
    int headerHeight_ = 22;
    calc::CellPos anchor_{1, 1};    // where a shift-extended selection starts
    calc::CellPos anchorEnd_{1, 1}; // and where it ends
    // A run of Tabs: the column it began in and the cell the last Tab reached; the Enter that
    // follows goes to that column, one row down.
    struct TabRun
    {
        calc::SheetId sheet = 0;
        int startCol = 1;
        calc::CellPos reached;
    };
    std::optional<TabRun> tabRun_;
    enum class Drag { None, Cells, Rows, Cols } drag_ = Drag::None;
    QLineEdit* editor_;
    std::function<void()> onChanged_;
    std::function<void(const std::string&)> onRefused_;
    QPixmap frame_;                // what was drawn last, shown again while screen updating is off
    calc::SheetId shownSheet_ = 0; // the sheet the scroll position belongs to
    Picture shown_;
};

} // namespace office::windows
