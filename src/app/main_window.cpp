#include "main_window.h"

#include "platform/window_state.h"
#include "shell/menu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The toolbar's pictures, drawn here: a page, a folder, pages with a plus or a minus, a sum sign
// with a plus or a minus, column bars, a numbered list, a menu and an arrow.
QIcon icon(std::string_view key)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(40, 60, 110);
    p.setPen(ink);
    auto page = [&] {
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 9, 13);
        p.drawLine(5, 4, 10, 4);
        p.drawLine(5, 7, 10, 7);
    };
    auto sign = [&](bool plus, QColor colour) {
        p.setPen(QPen(colour, 2));
        p.drawLine(9, 12, 15, 12);
        if (plus) p.drawLine(12, 9, 12, 15);
        p.setPen(ink);
    };
    auto sigma = [&] {
        p.drawLine(2, 2, 9, 2);
        p.drawLine(2, 2, 6, 6);
        p.drawLine(6, 6, 2, 10);
        p.drawLine(2, 10, 9, 10);
    };
    const QColor green(20, 140, 40), red(190, 30, 30);
    if (key == "xj") {
        page();
        p.fillRect(10, 0, 5, 5, QColor(240, 190, 20));
    } else if (key == "dk") {
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 5, 2);
    } else if (key == "zjys") {
        page();
        sign(true, green);
    } else if (key == "scys") {
        page();
        sign(false, red);
    } else if (key == "zjxj1") {
        sigma();
        sign(true, green);
    } else if (key == "Cut") {
        sigma();
        sign(false, red);
    } else if (key == "sdlk") {
        p.setBrush(QColor(200, 220, 250));
        p.drawRect(1, 3, 4, 10);
        p.drawRect(6, 3, 8, 10);
        p.drawLine(3, 8, 12, 8);
    } else if (key == "tcxh") {
        for (int i = 0; i < 3; ++i) {
            p.drawText(QRect(0, i * 5, 6, 6), Qt::AlignCenter, QString::number(i + 1));
            p.drawLine(7, i * 5 + 3, 15, i * 5 + 3);
        }
    } else if (key == "zhuyaogongneng") {
        p.setBrush(ink);
        for (int i = 0; i < 3; ++i)
            p.drawRect(2, 3 + i * 4, 12, 1);
    } else if (key == "tz") {
        p.setBrush(green);
        const QPoint arrow[] = {{2, 6}, {9, 6}, {9, 2}, {15, 8}, {9, 14}, {9, 10}, {2, 10}};
        p.drawPolygon(arrow, 7);
    }
    return QIcon(pixmap);
}

} // namespace

MainWindow::MainWindow(const shell::CommandTable& table, shell::Context& cx)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      table_(table), cx_(cx)
{
    setWindowTitle(QStringLiteral("苇舟资产评估系统 Ver 4.0"));
    setFixedSize(256, 30);
    // The toolbar's tips show while another program has the focus, as the user points at them.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    buildMenu();
    buildToolbar();
    // Placed before the native window exists: a position given then is the frame's, which the
    // window manager keeps inside the screen. A window made first takes the position for its
    // inner area, and its title bar would start above the screen.
    placeAtTopRight();
    // A tool window of its own: it lives outside the taskbar, as the main window always has.
    platform::keepOutOfTaskbar(winId());
    frame_ = platform::FrameWatch::of(winId());
    if (frame_->fd() >= 0) {
        auto* framed = new QSocketNotifier(frame_->fd(), QSocketNotifier::Read, this);
        connect(framed, &QSocketNotifier::activated, this, [this] {
            shell::runAtBoundary([&] {
                if (const auto borders = frame_->takeNewFrame()) frameArrived(*borders);
            });
        });
    }
}

template <class F> void MainWindow::runCommand(F&& f)
{
    if (busy_) return;
    busy_ = true;
    shell::CommandRun run;
    const shell::CommandRun boundary = shell::runAtBoundary([&] { run = f(); });
    // Keys pressed while the command ran wait unread in the display connection: they are lost,
    // not run late.
    if (keys_) keys_->takePressed();
    busy_ = false;
    // what ended a command goes to the log only: the user is told nothing
    for (const shell::CommandRun* r : {&boundary, static_cast<const shell::CommandRun*>(&run)})
        if (r->outcome == shell::CommandRun::Outcome::EndedByFailure)
            std::fprintf(stderr, "weizhoupinggu: a command ended: %s\n", r->failure.c_str());
}

void MainWindow::listen(platform::Hotkeys& keys)
{
    keys_ = &keys;
    if (keys.fd() < 0) return;
    keysReady_ = new QSocketNotifier(keys.fd(), QSocketNotifier::Read, this);
    connect(keysReady_, &QSocketNotifier::activated, this, [this] {
        for (char key : keys_->takePressed())
            hotkey(key);
    });
}

void MainWindow::hotkey(char key)
{
    // a message box's or a modal dialog's own event loop reads the keys too: they are dropped
    if (busy_ || QApplication::activeModalWidget()) return;
    if (auto name = shell::hotkeyCommand(key)) runCommand([&] { return table_.run(*name, cx_); });
}

void MainWindow::buildMenu()
{
    menu_ = new QMenu(this);
    std::vector<QMenu*> levels{menu_};
    const auto items = shell::menuItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        levels.resize(static_cast<std::size_t>(item.level) + 1);
        QMenu* parent = levels.back();
        if (item.separator()) {
            parent->addSeparator();
        } else if (shell::opensSubmenu(i)) {
            levels.push_back(parent->addMenu(qs(item.caption)));
        } else {
            QString text = qs(item.caption);
            if (!item.shortcut.empty()) text += QStringLiteral("\t") + qs(item.shortcut);
            QAction* action = parent->addAction(text);
            connect(action, &QAction::triggered, this,
                    [this, &item] { runCommand([&] { return shell::runMenuItem(item, table_, cx_); }); });
        }
    }
}

void MainWindow::buildToolbar()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    for (const auto& button : shell::toolbarButtons()) {
        if (button.separator()) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(icon(button.key), QString());
        action->setObjectName(qs(button.key));
        action->setToolTip(qs(button.tooltip));
        if (QWidget* w = bar->widgetForAction(action))
            w->setFixedSize(22, 22); // ten buttons fit the window's 256 pixels
        const std::string_view key = button.key;
        connect(action, &QAction::triggered, this, [this, key] {
            if (key == shell::kMainMenuButton)
                menu_->popup(QCursor::pos());
            else
                runCommand([&] { return shell::runToolbarButton(key, table_, cx_); });
        });
    }
    layout->addStretch();
}

namespace {

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QPoint topRightPlace(const QRect& area, const QSize& frame, const std::vector<QRect>& others)
{
    QPoint at(std::max(area.left(), area.right() + 1 - frame.width()), area.top());
    // a few pixels either way: the same place to the eye
    auto taken = [&](QPoint p) {
        return std::any_of(others.begin(), others.end(), [&](const QRect& r) {
            return (r.topLeft() - p).manhattanLength() < 8;
        });
    };
    while (taken(at) && at.y() + 2 * frame.height() <= area.bottom() + 1)
        at.ry() += frame.height();
    return at;
}

void MainWindow::placeAtTopRight()
{
    const QRect area = availableArea(*this);
    if (area.isEmpty()) return;
    // move() places the frame's top left corner
    move(topRightPlace(area, frameGeometry().size(), {}));
}

void MainWindow::frameArrived(const platform::FrameExtents& borders)
{
    QRect area = availableArea(*this);
    if (area.isEmpty()) return;
    // the strip this window keeps for itself is no place to leave for
    if (reserved_ && area.top() == reserved_->bottom() + 1) area.setTop(reserved_->top());
    const QSize frame(width() + borders.left + borders.right, height() + borders.top + borders.bottom);
    std::vector<QRect> others;
    for (const auto& r : frame_->othersTitled(windowTitle().toStdString()))
        others.emplace_back(r.x, r.y, r.width, r.height);
    const QPoint at = topRightPlace(area, frame, others);
    frame_->moveFrameTo(at.x(), at.y());
    // a maximized workbook leaves room for the window kept above it, its title bar's buttons free
    reserved_ = QRect(at, frame);
    frame_->reserveTopDownTo({at.x(), at.y(), frame.width(), frame.height()});
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    menu_->popup(event->globalPosition().toPoint());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (exiting_) {
        event->accept();
        return;
    }
    bool confirmed = false;
    const bool wasBusy = busy_;
    busy_ = true;
    shell::runAtBoundary([&] { confirmed = shell::confirmExit(cx_); });
    busy_ = wasBusy;
    if (!confirmed) {
        event->ignore();
        return;
    }
    exiting_ = true;
    if (onExit_) shell::runAtBoundary(onExit_);
    event->accept();
}
