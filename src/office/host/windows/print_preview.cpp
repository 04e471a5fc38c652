#include "office/host/windows/print_preview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace office::windows {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

} // namespace

// One page: drawn when Qt paints it, which it does only for what lies in sight.
class PrintPreview::PageView : public QWidget
{
  public:
    PageView(PrintPreview& preview, int index) : preview_(preview), index_(index) {}

    void sizeFor(double zoom)
    {
        setFixedSize(static_cast<int>(preview_.layout_.paperWidth * kPixelsPerPoint * zoom),
                     static_cast<int>(preview_.layout_.paperHeight * kPixelsPerPoint * zoom));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const double scale = width() / (preview_.layout_.paperWidth * kUnitsPerPoint);
        p.scale(scale, scale);
        paintPage(p, preview_.job_, preview_.layout_, index_);
        preview_.drawn_.insert(index_);
    }

  private:
    PrintPreview& preview_;
    int index_;
};

PrintPreview::PrintPreview(SheetPrint job, const QString& title, std::function<void()> print, QWidget* parent)
    : QDialog(parent), job_(std::move(job)), layout_(calc::paginate(*job_.sheet, job_.setup))
{
    setWindowTitle(title);
    resize(900, 800);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    auto button = [&](const char* text, auto&& action) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    if (print)
        button("打印(&P)...", [this, print] {
            accept();
            print();
        });
    button("放大(&Z)", [this] { zoomBy(1.25); });
    button("缩小(&O)", [this] { zoomBy(0.8); });
    where_ = new QLabel(this);
    bar->addWidget(where_);
    bar->addStretch();
    button("关闭(&C)", [this] { reject(); });

    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setAlignment(Qt::AlignHCenter);
    auto* sheets = new QWidget;
    auto* column = new QVBoxLayout(sheets);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter);
    for (int i = 0; i < layout_.pageCount(); ++i) {
        auto* page = new PageView(*this, i);
        page->sizeFor(zoom_);
        column->addWidget(page);
        pages_.push_back(page);
    }
    if (pages_.empty()) column->addWidget(new QLabel(QString::fromUtf8("没有可打印的内容。")));
    area_->setWidget(sheets);
    area_->setWidgetResizable(false);
    layout->addWidget(area_);
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showWhereWeAre(); });
    showWhereWeAre();
    // the keys page through the pages: Page Down and Up, the arrows, Home and End
    area_->setFocusPolicy(Qt::StrongFocus);
    area_->setFocus();
}

void PrintPreview::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = area_->verticalScrollBar();
    if (event->key() == Qt::Key_Home)
        bar->setValue(bar->minimum());
    else if (event->key() == Qt::Key_End)
        bar->setValue(bar->maximum());
    else
        QDialog::keyPressEvent(event);
}

void PrintPreview::zoomBy(double factor)
{
    const QScrollBar* bar = area_->verticalScrollBar();
    const double at = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0;
    zoom_ = std::clamp(zoom_ * factor, 0.25, 4.0);
    for (PageView* page : pages_)
        page->sizeFor(zoom_);
    area_->widget()->adjustSize();
    area_->verticalScrollBar()->setValue(static_cast<int>(at * area_->verticalScrollBar()->maximum()));
}

void PrintPreview::showWhereWeAre()
{
    if (pages_.empty()) return;
    const int top = area_->verticalScrollBar()->value();
    int current = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->y() <= top + area_->viewport()->height() / 2) current = static_cast<int>(i);
    where_->setText(QString::fromUtf8("第 %1 页，共 %2 页").arg(current + 1).arg(pageCount()));
}

} // namespace office::windows
