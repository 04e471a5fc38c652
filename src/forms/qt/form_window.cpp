#include "forms/qt/form_window.h"

#include "forms/controls.h"
#include "forms/geometry.h"
#include "forms/list_controls.h"
#include "forms/qt/fonts.h"
#include "forms/ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <utility>

namespace forms::qt {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// A child widget owned by its Qt parent, as Qt's object tree wants it.
template <class W>
W* childOf(QWidget* parent)
{
    auto widget = std::make_unique<W>(parent);
    return widget.release();
}

// Draws a Line control: a one-pixel line between its two ends.
class LineWidget : public QWidget {
public:
    explicit LineWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setEnds(QPoint a, QPoint b)
    {
        a_ = a;
        b_ = b;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.drawLine(a_, b_);
    }

private:
    QPoint a_, b_;
};

// A frame as the forms draw it: its etched line runs through the middle of its caption. Its
// controls are placed from the frame's top, a caption's height down; Qt's own group box would
// start its line there, under them.
class FrameBox : public QGroupBox {
public:
    explicit FrameBox(QWidget* parent) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics metrics(font());
        const int line = metrics.height() / 2;
        const QRect box = rect().adjusted(0, line, -2, -2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(box);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(box.translated(1, 1));
        if (title().isEmpty()) return;
        const QRect caption(6, 0, metrics.horizontalAdvance(QString(title()).remove('&')) + 6, metrics.height());
        p.fillRect(caption, palette().window());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
    }
};

Qt::Alignment alignmentOf(Alignment a)
{
    switch (a) {
    case Alignment::Right: return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

void fillList(QListWidget& w, const std::vector<std::string>& items)
{
    bool same = w.count() == static_cast<int>(items.size());
    for (int i = 0; same && i < w.count(); ++i)
        same = w.item(i)->text() == qs(items[static_cast<std::size_t>(i)]);
    if (same)
        return;
    w.clear();
    for (const auto& item : items)
        w.addItem(qs(item));
}

void fillCombo(QComboBox& w, const std::vector<std::string>& items)
{
    bool same = w.count() == static_cast<int>(items.size());
    for (int i = 0; same && i < w.count(); ++i)
        same = w.itemText(i) == qs(items[static_cast<std::size_t>(i)]);
    if (same)
        return;
    w.clear();
    for (const auto& item : items)
        w.addItem(qs(item));
}

} // namespace

FormWindow::FormWindow(Form& form, Ui& ui, double dpi, const Pictures& pictures)
    : form_(&form), ui_(ui), dpi_(dpi), pictures_(pictures)
{
    setFont(dialogFont());
    build();
    form.setObserver(this);
}

FormWindow::~FormWindow()
{
    if (form_)
        form_->setObserver(nullptr);
}

int FormWindow::px(int twips) const
{
    return twipsToPixels(twips, dpi_);
}

QWidget* FormWindow::widgetFor(const Control& control) const
{
    const auto it = widgets_.find(&control);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::gone()
{
    if (auto callback = std::exchange(onGone_, {}))
        callback();
}

void FormWindow::detach()
{
    if (form_)
        form_->setObserver(nullptr);
    form_ = nullptr;
    widgets_.clear();
}

void FormWindow::build()
{
    syncForm();
    // Controls are built after their frames (a frame is a member declared before its children).
    for (Control* c : form_->controls()) {
        QWidget* parent = this;
        if (c->container())
            if (QWidget* frame = widgetFor(*c->container()))
                parent = frame;
        QWidget* w = create(*c, parent);
        widgets_[c] = w;
        sync(*c);
        connectUser(*c, w);
    }
    applyTabOrder();
}

QWidget* FormWindow::create(Control& control, QWidget* parent)
{
    switch (control.kind()) {
    case ControlKind::Label: {
        auto* w = childOf<QLabel>(parent);
        w->setWordWrap(true);
        return w;
    }
    case ControlKind::CommandButton: return childOf<QPushButton>(parent);
    case ControlKind::TextBox:
        if (static_cast<TextBox&>(control).multiLine())
            return childOf<QPlainTextEdit>(parent);
        return childOf<QLineEdit>(parent);
    case ControlKind::ListBox: {
        auto* w = childOf<QListWidget>(parent);
        switch (static_cast<ListBox&>(control).multiSelect()) {
        case MultiSelect::None: w->setSelectionMode(QAbstractItemView::SingleSelection); break;
        case MultiSelect::Simple: w->setSelectionMode(QAbstractItemView::MultiSelection); break;
        case MultiSelect::Extended: w->setSelectionMode(QAbstractItemView::ExtendedSelection); break;
        }
        return w;
    }
    case ControlKind::ComboBox: {
        auto* w = childOf<QComboBox>(parent);
        w->setEditable(static_cast<ComboBox&>(control).style() != ComboStyle::DropdownList);
        w->setInsertPolicy(QComboBox::NoInsert);
        return w;
    }
    case ControlKind::CheckBox: return childOf<QCheckBox>(parent);
    case ControlKind::OptionButton: return childOf<QRadioButton>(parent);
    case ControlKind::Frame: return childOf<FrameBox>(parent);
    case ControlKind::Image: return childOf<QLabel>(parent);
    case ControlKind::PictureBox: {
        auto* w = childOf<QLabel>(parent);
        w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return w;
    }
    case ControlKind::Line: return childOf<LineWidget>(parent);
    case ControlKind::ProgressBar: return childOf<QProgressBar>(parent);
    }
    return childOf<QWidget>(parent);
}

void FormWindow::userAction(const std::function<void()>& action)
{
    if (!form_ || syncing_)
        return;
    ui_.dispatch(action);
}

void FormWindow::connectUser(Control& control, QWidget* widget)
{
    Control* c = &control;
    switch (control.kind()) {
    case ControlKind::CommandButton:
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                [this, c] { userAction([c] { c->raiseClick(); }); });
        break;
    case ControlKind::TextBox:
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textEdited, this, [this, c](const QString& text) {
                userAction([c, text] { static_cast<TextBox*>(c)->setText(text.toStdString()); });
            });
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            connect(plain, &QPlainTextEdit::textChanged, this, [this, c, plain] {
                userAction([c, plain] { static_cast<TextBox*>(c)->setText(plain->toPlainText().toStdString()); });
            });
        break;
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        connect(list, &QListWidget::itemSelectionChanged, this, [this, c, list] {
            // What the user left selected, taken before any event procedure changes the list.
            std::vector<bool> chosen;
            for (int i = 0; i < list->count(); ++i)
                chosen.push_back(list->item(i)->isSelected());
            userAction([c, chosen] {
                auto& model = *static_cast<ListBox*>(c);
                if (static_cast<int>(chosen.size()) != model.listCount())
                    return;
                if (!model.isMultiSelect()) {
                    int index = -1;
                    for (std::size_t i = 0; i < chosen.size(); ++i)
                        if (chosen[i])
                            index = static_cast<int>(i);
                    model.setListIndex(index);
                    return;
                }
                for (std::size_t i = 0; i < chosen.size() && static_cast<int>(i) < model.listCount(); ++i)
                    if (model.selected(static_cast<int>(i)) != chosen[i])
                        model.setSelected(static_cast<int>(i), chosen[i]);
            });
        });
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        connect(combo, &QComboBox::activated, this, [this, c](int index) {
            userAction([c, index] {
                auto& model = *static_cast<ComboBox*>(c);
                if (index < model.listCount())
                    model.setListIndex(index);
            });
        });
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, c](const QString& text) {
                userAction([c, text] { static_cast<ComboBox*>(c)->typeText(text.toStdString()); });
            });
        break;
    }
    case ControlKind::CheckBox:
        connect(static_cast<QCheckBox*>(widget), &QCheckBox::clicked, this, [this, c](bool checked) {
            userAction([c, checked] { static_cast<CheckBox*>(c)->setValue(checked ? vbChecked : vbUnchecked); });
        });
        break;
    case ControlKind::OptionButton:
        connect(static_cast<QRadioButton*>(widget), &QRadioButton::clicked, this, [this, c] {
            userAction([c] {
                auto& model = *static_cast<OptionButton*>(c);
                if (model.value())
                    model.raiseClick();
                else
                    model.setValue(true);
            });
        });
        break;
    default: break;
    }
}

void FormWindow::controlChanged(Control& control)
{
    if (widgetFor(control))
        sync(control);
}

void FormWindow::formChanged()
{
    syncForm();
}

void FormWindow::sync(Control& control)
{
    QWidget* w = widgetFor(control);
    if (!w)
        return;
    const bool wasSyncing = std::exchange(syncing_, true);
    const QSignalBlocker blocker(w);
    const TwipRect& r = control.rect();
    w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    w->setEnabled(control.enabled());
    w->setVisible(control.visible());
    w->setToolTip(qs(control.toolTipText()));
    if (const QFont font = controlFont(control.font()); w->font() != font)
        w->setFont(font);

    switch (control.kind()) {
    case ControlKind::Label: {
        auto& m = static_cast<Label&>(control);
        auto* label = static_cast<QLabel*>(w);
        label->setText(qs(displayCaption(m.caption())));
        label->setAlignment(alignmentOf(m.alignment()));
        label->setAutoFillBackground(!m.transparent());
        break;
    }
    case ControlKind::CommandButton: {
        auto& m = static_cast<CommandButton&>(control);
        auto* button = static_cast<QPushButton*>(w);
        button->setText(qs(m.caption())); // Qt reads '&' as VB does
        button->setDefault(m.isDefault());
        button->setIcon(m.picture().empty() ? QIcon() : QIcon(qs(m.picture())));
        button->setIconSize(QSize(16, 16));
        break;
    }
    case ControlKind::TextBox: {
        auto& m = static_cast<TextBox&>(control);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->text() != qs(m.text()))
                edit->setText(qs(m.text()));
            edit->setReadOnly(m.locked());
            edit->setEchoMode(m.passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (plain->toPlainText() != qs(m.text()))
                plain->setPlainText(qs(m.text()));
            plain->setReadOnly(m.locked());
        }
        break;
    }
    case ControlKind::ListBox: {
        auto& m = static_cast<ListBox&>(control);
        auto* list = static_cast<QListWidget*>(w);
        fillList(*list, m.items());
        if (m.isMultiSelect()) {
            for (int i = 0; i < m.listCount(); ++i)
                list->item(i)->setSelected(m.selected(i));
            if (m.listIndex() >= 0)
                list->setCurrentRow(m.listIndex(), QItemSelectionModel::NoUpdate);
        } else if (m.listIndex() >= 0) {
            list->setCurrentRow(m.listIndex(), QItemSelectionModel::ClearAndSelect);
        } else {
            list->clearSelection();
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto& m = static_cast<ComboBox&>(control);
        auto* combo = static_cast<QComboBox*>(w);
        fillCombo(*combo, m.items());
        combo->setCurrentIndex(m.listIndex());
        if (combo->isEditable())
            combo->setEditText(qs(m.text()));
        break;
    }
    case ControlKind::CheckBox: {
        auto& m = static_cast<CheckBox&>(control);
        auto* box = static_cast<QCheckBox*>(w);
        box->setText(qs(m.caption()));
        box->setTristate(m.value() == vbGrayed);
        box->setCheckState(m.value() == vbChecked  ? Qt::Checked
                           : m.value() == vbGrayed ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
        break;
    }
    case ControlKind::OptionButton: {
        auto& m = static_cast<OptionButton&>(control);
        auto* option = static_cast<QRadioButton*>(w);
        option->setText(qs(m.caption()));
        // An exclusive radio button cannot be cleared from code, and the model allows a group
        // with none set.
        option->setAutoExclusive(false);
        option->setChecked(m.value());
        option->setAutoExclusive(true);
        break;
    }
    case ControlKind::Frame:
        static_cast<QGroupBox*>(w)->setTitle(qs(static_cast<Frame&>(control).caption()));
        break;
    case ControlKind::Image:
    case ControlKind::PictureBox: {
        auto& m = static_cast<Image&>(control);
        auto* label = static_cast<QLabel*>(w);
        label->setPixmap(pictures_.pixmap(m.picture(), label->contentsRect().size()));
        label->setScaledContents(m.stretch());
        break;
    }
    case ControlKind::Line: {
        auto& m = static_cast<Line&>(control);
        const TwipLine& e = m.ends();
        // The widget covers the box around the ends, at least one pixel each way.
        w->setGeometry(px(r.left), px(r.top), std::max(1, px(r.width)) + 1, std::max(1, px(r.height)) + 1);
        static_cast<LineWidget*>(w)->setEnds({px(e.x1 - r.left), px(e.y1 - r.top)}, {px(e.x2 - r.left), px(e.y2 - r.top)});
        break;
    }
    case ControlKind::ProgressBar: {
        auto& m = static_cast<ProgressBar&>(control);
        auto* bar = static_cast<QProgressBar*>(w);
        bar->setRange(m.min(), m.max());
        bar->setValue(m.value());
        break;
    }
    }
    syncing_ = wasSyncing;
}

void FormWindow::syncForm()
{
    if (!form_)
        return;
    setWindowTitle(qs(form_->caption()));
    const QSize client(px(form_->clientWidth()), px(form_->clientHeight()));
    if (form_->borderStyle() == BorderStyle::Sizable)
        resize(client);
    else
        setFixedSize(client);
    if (!form_->icon().empty())
        setWindowIcon(QIcon(qs(form_->icon())));
    background_ = pictures_.pixmap(form_->picture(), client);
    update();

    Qt::WindowFlags flags = form_->borderStyle() == BorderStyle::FixedToolWindow ? Qt::Tool : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (form_->borderStyle() == BorderStyle::Sizable)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (form_->topMost())
        flags |= Qt::WindowStaysOnTopHint;
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags); // hides the window
        if (shown)
            show();
    }
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    if (background_.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(rect(), background_);
}

void FormWindow::applyTabOrder()
{
    QWidget* previous = nullptr;
    for (Control* c : form_->tabOrder()) {
        if (!c->tabStop())
            continue;
        QWidget* w = widgetFor(*c);
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (!form_) {
        event->accept();
        return;
    }
    // The model decides: Form_QueryUnload may keep the form, and an unloaded form closes its window.
    event->ignore();
    Form* form = form_;
    userAction([this, form] { ui_.unload(*form, vbFormControlMenu); });
}

void FormWindow::reject()
{
    // Esc presses the cancel button; a form without one stays.
    if (!form_)
        return;
    if (CommandButton* cancel = form_->cancelButton(); cancel && cancel->reachable())
        userAction([cancel] { cancel->raiseClick(); });
}

} // namespace forms::qt
