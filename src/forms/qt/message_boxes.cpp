#include "forms/qt/message_boxes.h"

#include "forms/constants.h"
#include "forms/geometry.h"
#include "forms/message_box.h"
#include "forms/qt/fonts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace forms::qt {

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

struct ButtonFace {
    const char* text;
    QMessageBox::ButtonRole role;
};

ButtonFace faceOf(int result)
{
    switch (result) {
    case vbOK: return {"确定", QMessageBox::AcceptRole};
    case vbCancel: return {"取消", QMessageBox::RejectRole};
    case vbAbort: return {"中止(&A)", QMessageBox::RejectRole};
    case vbRetry: return {"重试(&R)", QMessageBox::AcceptRole};
    case vbIgnore: return {"忽略(&I)", QMessageBox::AcceptRole};
    case vbYes: return {"是(&Y)", QMessageBox::YesRole};
    case vbNo: return {"否(&N)", QMessageBox::NoRole};
    default: return {"?", QMessageBox::NoRole};
    }
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

double screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// A short message under a long title would make a box whose title bar cuts the title off: the
// box is made as wide as the title, with room for the window manager's icon and buttons. (A
// message box sets its own size, so the room is a spacer across its layout.)
void keepTitleWhole(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 150;
    const int wanted = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(std::string_view text, int style, const std::optional<std::string>& title)
{
    const MsgBoxLayout layout = msgBoxLayout(style);
    auto box = std::make_unique<QMessageBox>();
    box->setFont(dialogFont());
    box->setWindowTitle(qs(titleOrAppTitle(title)));
    // Plain text: the message is shown exactly, line feeds included, whatever characters it holds.
    box->setTextFormat(Qt::PlainText);
    box->setText(qs(text));
    box->setIcon(iconOf(layout.icon));
    for (int result : layout.buttons) {
        const ButtonFace face = faceOf(result);
        QPushButton* button = box->addButton(QString::fromUtf8(face.text), face.role);
        button->setProperty("vbResult", result);
        if (result == layout.defaultResult)
            box->setDefaultButton(button);
        if (layout.escapeResult && result == *layout.escapeResult)
            box->setEscapeButton(button);
    }
    // The program's own windows stay on top of others; its questions must not hide behind them.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    keepTitleWhole(*box);
    return box;
}

int messageBoxResult(const QMessageBox& box, int style)
{
    if (const QAbstractButton* clicked = box.clickedButton())
        if (const QVariant v = clicked->property("vbResult"); v.isValid())
            return v.toInt();
    const MsgBoxLayout layout = msgBoxLayout(style);
    return layout.escapeResult.value_or(layout.defaultResult);
}

std::unique_ptr<QInputDialog> makeInputBox(std::string_view prompt, const std::optional<std::string>& title,
                                           std::string_view defaultText, std::optional<int> x, std::optional<int> y)
{
    auto box = std::make_unique<QInputDialog>();
    box->setFont(dialogFont());
    box->setWindowTitle(qs(titleOrAppTitle(title)));
    box->setInputMode(QInputDialog::TextInput);
    box->setLabelText(qs(prompt));
    box->setTextValue(qs(defaultText));
    box->setOkButtonText(QStringLiteral("确定"));
    box->setCancelButtonText(QStringLiteral("取消"));
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (x || y) {
        const double dpi = screenDpi();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        box->adjustSize();
        // A position left out keeps the centred place on that axis.
        const int left = x ? twipsToPixels(*x, dpi) : area.center().x() - box->width() / 2;
        const int top = y ? twipsToPixels(*y, dpi) : area.center().y() - box->height() / 2;
        box->move(left, top);
    }
    return box;
}

} // namespace forms::qt
