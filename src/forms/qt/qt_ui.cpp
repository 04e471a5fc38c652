#include "forms/qt/qt_ui.h"

#include "forms/qt/message_boxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace forms::qt {

namespace {
double screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}
} // namespace

QtUi::QtUi() = default;

QtUi::~QtUi()
{
    for (auto& [form, window] : windows_)
        window->detach();
}

int QtUi::msgBox(std::string_view text, int style, const std::optional<std::string>& title)
{
    const auto box = makeMessageBox(text, style, title);
    box->exec();
    return messageBoxResult(*box, style);
}

std::string QtUi::inputBox(std::string_view prompt, const std::optional<std::string>& title,
                           std::string_view defaultText, std::optional<int> x, std::optional<int> y)
{
    const auto box = makeInputBox(prompt, title, defaultText, x, y);
    if (box->exec() != QDialog::Accepted)
        return {};
    return box->textValue().toStdString();
}

FormWindow* QtUi::windowOf(const Form& form) const
{
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

FormWindow& QtUi::windowFor(Form& form)
{
    auto& slot = windows_[&form];
    if (!slot)
        slot = std::make_unique<FormWindow>(form, *this, screenDpi(), pictures_);
    return *slot;
}

void QtUi::placeFirstTime(Form& form, FormWindow& window) const
{
    QRect around;
    if (form.startUpPosition() == StartUpPosition::CenterOwner) {
        QWidget* owner = owner_ ? owner_.data() : QApplication::activeWindow();
        if (owner && owner != &window) {
            around = owner->frameGeometry();
            // Owned, the box stays above its owner, which may itself stay above every window.
            window.winId();
            if (QWindow* handle = window.windowHandle(); handle && owner->windowHandle())
                handle->setTransientParent(owner->windowHandle());
        }
    }
    if (form.startUpPosition() == StartUpPosition::CenterScreen ||
        (form.startUpPosition() == StartUpPosition::CenterOwner && around.isNull()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            around = screen->availableGeometry();
    if (!around.isNull())
        window.move(around.center() - QPoint(window.width() / 2, window.height() / 2));
}

void QtUi::displayForm(Form& form, bool modal)
{
    const bool firstTime = windowOf(form) == nullptr;
    FormWindow& window = windowFor(form);
    if (firstTime)
        placeFirstTime(form, window);
    window.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    window.show();
    window.raise();
    window.activateWindow();
    if (!modal)
        return;
    QEventLoop loop;
    window.setOnGone([&loop] { loop.quit(); });
    loop.exec(QEventLoop::DialogExec);
}

void QtUi::raiseForm(Form& form)
{
    if (FormWindow* window = windowOf(form)) {
        window->raise();
        window->activateWindow();
    }
}

void QtUi::hideForm(Form& form)
{
    if (FormWindow* window = windowOf(form)) {
        window->hide();
        window->gone();
    }
}

void QtUi::closeForm(Form& form)
{
    const auto it = windows_.find(&form);
    if (it == windows_.end())
        return;
    std::unique_ptr<FormWindow> window = std::move(it->second);
    windows_.erase(it);
    window->detach();
    window->hide();
    window->gone();
    // The window may be the sender of the signal being handled: it goes when control returns to
    // the event loop.
    window.release()->deleteLater();
}

} // namespace forms::qt
