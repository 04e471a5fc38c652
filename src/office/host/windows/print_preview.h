#pragma once
// The print preview: the pages of a sheet as they print, one under the other. The first page shows
// at once; every other page is drawn when it comes into sight, so that a table of hundreds of pages
// opens as soon as one of a single page.

#include "office/host/windows/page_printer.h"

#include <QDialog>

#include <functional>
#include <set>
#include <vector>

class QLabel;
class QScrollArea;

namespace office::windows {

class PrintPreview : public QDialog
{
  public:
    // `print`, when given, is what its 打印 button does (after closing the preview).
    PrintPreview(SheetPrint job, const QString& title, std::function<void()> print = {}, QWidget* parent = nullptr);

    int pageCount() const { return layout_.pageCount(); }
    // The pages drawn so far, by index.
    const std::set<int>& drawnPages() const { return drawn_; }
    QScrollArea& pagesArea() const { return *area_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class PageView;
    void zoomBy(double factor);
    void showWhereWeAre();

    SheetPrint job_;
    calc::PageLayout layout_;
    double zoom_ = 1.0; // on-screen pixels per point at 96 dpi, times this
    QScrollArea* area_;
    QLabel* where_;
    std::vector<PageView*> pages_;
    std::set<int> drawn_;
};

} // namespace office::windows
