#include "forms/qt/fonts.h"
#include "forms/qt/qt_ui.h"

#include "every_control_form.h"
#include "qt_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace forms;
using forms::qt::QtUi;
using forms::testing::EveryControl;

namespace {

class Renderer : public ::testing::Test {
protected:
    void SetUp() override { forms::testing::qtApp(); }
    void TearDown() override { forms::testing::flushDeletes(); }

    template <class W = QWidget>
    W* widget(QtUi& ui, const Control& c)
    {
        forms::qt::FormWindow* window = ui.windowOf(c.form());
        return window ? dynamic_cast<W*>(window->widgetFor(c)) : nullptr;
    }
};

} // namespace

TEST_F(Renderer, EveryControlSitsAtItsTwipPosition)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0) << "the table below is for 96 dpi";
    QtUi ui;
    auto* f = ui.show<EveryControl>();
    ASSERT_NE(f, nullptr);
    auto* window = ui.windowOf(*f);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(378, 300)) << "client area 5670 x 4500 twips";
    EXPECT_EQ(window->windowTitle(), QString("定义范稿"));

    struct Case {
        const Control& control;
        QRect px; // 15 twips a pixel, rounded
        const char* widgetClass;
    };
    const std::vector<Case> cases = {
        {f->Frame1, {16, 8, 257, 97}, "QGroupBox"},
        {f->Label1, {16, 24, 65, 17}, "QLabel"},
        {f->Combo1, {80, 24, 153, 20}, "QComboBox"},
        {f->Label2, {16, 56, 73, 17}, "QLabel"},
        {f->Combo2, {80, 56, 153, 20}, "QComboBox"},
        {f->Command1, {288, 24, 73, 33}, "QPushButton"},
        {f->Command5, {288, 64, 73, 33}, "QPushButton"},
        {f->Command3, {72, 112, 43, 23}, "QPushButton"},
        {f->List1, {16, 144, 120, 80}, "QListWidget"},
        {f->List2, {144, 144, 120, 80}, "QListWidget"},
        {f->Text1, {272, 144, 89, 20}, "QLineEdit"},
        {f->Check1, {272, 172, 65, 17}, "QCheckBox"},
        {f->Option1, {272, 196, 89, 17}, "QRadioButton"},
        {f->Option2, {272, 216, 89, 17}, "QRadioButton"},
        {f->Image1, {16, 232, 32, 32}, "QLabel"},
        {f->Picture1, {56, 232, 32, 32}, "QLabel"},
        {f->ProgressBar1, {96, 240, 265, 20}, "QProgressBar"},
    };
    for (const auto& k : cases) {
        QWidget* w = widget(ui, k.control);
        ASSERT_NE(w, nullptr) << k.control.name();
        EXPECT_EQ(w->geometry(), k.px) << k.control.name();
        EXPECT_STREQ(w->metaObject()->className(), k.widgetClass) << k.control.name();
        // Children of a frame are placed inside it.
        QWidget* expectedParent = k.control.container() ? widget(ui, *k.control.container()) : window;
        EXPECT_EQ(w->parentWidget(), expectedParent) << k.control.name();
    }
    QWidget* line = widget(ui, f->Line1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pos(), QPoint(16, 228));
    EXPECT_GE(line->width(), 346);

    EXPECT_EQ(widget<QPushButton>(ui, f->Command1)->text(), QString("确定(&Y)"));
    EXPECT_TRUE(widget<QPushButton>(ui, f->Command1)->isDefault());
    EXPECT_EQ(widget<QPushButton>(ui, f->Command3)->toolTip(), QString("打开范稿"));
    EXPECT_EQ(widget<QComboBox>(ui, f->Combo2)->currentText(), QString("账面原值"));
    EXPECT_FALSE(widget<QComboBox>(ui, f->Combo2)->isEditable()) << "a drop-down list";
    EXPECT_TRUE(widget<QComboBox>(ui, f->Combo1)->isEditable()) << "a drop-down combo";
    EXPECT_EQ(widget<QListWidget>(ui, f->List1)->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(widget<QLineEdit>(ui, f->Text1)->text(), QString("新建评估表"));
    EXPECT_EQ(widget<QLabel>(ui, f->Label1)->text(), QString("选择科目："));
}

// A frame's line runs through its caption, as the frames of the forms have it, so that a control
// placed a caption's height under the frame's top (240 twips, 16 pixels) lies inside the frame,
// clear of its line.
TEST_F(Renderer, AFramesLineRunsThroughItsCaption)
{
    QtUi ui;
    auto* f = ui.show<EveryControl>();
    auto* box = widget<QGroupBox>(ui, f->Frame1);
    ASSERT_NE(box, nullptr);
    const QImage picture = box->grab().toImage();
    // down the frame near its right side, away from the caption and the controls: the first row
    // with ink is the line
    const int x = box->width() - 6;
    const QColor background = picture.pixelColor(x, picture.height() / 2);
    int line = -1;
    for (int y = 0; y < picture.height() && line < 0; ++y) {
        const QColor c = picture.pixelColor(x, y);
        if (std::abs(c.lightness() - background.lightness()) > 20) line = y;
    }
    ASSERT_GE(line, 0) << "no line drawn";
    EXPECT_LE(line, 12) << "the line runs where a control 16 pixels down would sit on it";
}

TEST_F(Renderer, UserActionsReachTheHandlersAndTheWindowFollowsTheModel)
{
    QtUi ui;
    auto* f = ui.show<EveryControl>();
    ASSERT_NE(f, nullptr);

    auto* combo = widget<QComboBox>(ui, f->Combo2);
    combo->setCurrentIndex(5);
    emit combo->activated(5);
    EXPECT_EQ(f->Combo2.text(), "增值率");

    widget<QPushButton>(ui, f->Command1)->click();
    widget<QListWidget>(ui, f->List1)->item(1)->setSelected(true);
    widget<QCheckBox>(ui, f->Check1)->click();
    widget<QRadioButton>(ui, f->Option2)->click();
    QLineEdit* text = widget<QLineEdit>(ui, f->Text1);
    text->setFocus();
    text->end(false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2");
    QCoreApplication::sendEvent(text, &key);

    EXPECT_EQ(f->log, (std::vector<std::string>{"Command1_Click", "List1_Click 1", "Check1_Click 1", "Option2_Click",
                                                "Text1_Change 新建评估表2"}));
    EXPECT_TRUE(f->List1.selected(1));
    EXPECT_TRUE(f->Option2.value());

    // What the handler changed in the model is on the screen.
    auto* list2 = widget<QListWidget>(ui, f->List2);
    ASSERT_EQ(list2->count(), 1);
    EXPECT_EQ(list2->item(0)->text(), QString("增值率"));
    EXPECT_FALSE(widget<QPushButton>(ui, f->Command5)->isEnabled());

    // And so is what code changes directly, without raising a widget signal back.
    f->log.clear();
    f->Text1.setText("自定义");
    f->List1.removeItem(0);
    f->Option1.setValue(true);
    EXPECT_EQ(text->text(), QString("自定义"));
    EXPECT_EQ(widget<QListWidget>(ui, f->List1)->count(), 2);
    EXPECT_TRUE(widget<QRadioButton>(ui, f->Option1)->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(ui, f->Option2)->isChecked());
    EXPECT_EQ(f->log, (std::vector<std::string>{"Text1_Change 自定义"}));
}

TEST_F(Renderer, UnloadFromAButtonClosesTheWindow)
{
    QtUi ui;
    auto* f = ui.show<EveryControl>();
    ASSERT_NE(f, nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(ui.windowOf(*f), &esc); // Esc presses the cancel button
    EXPECT_EQ(ui.find<EveryControl>(), nullptr);
}

namespace {
class Stubborn : public EveryControl {
public:
    int refuse = 1;
    std::vector<int> modes;
    void Form_QueryUnload(int& cancel, int mode) override
    {
        modes.push_back(mode);
        cancel = refuse;
    }
};
} // namespace

TEST_F(Renderer, TheCloseBoxAsksTheForm)
{
    QtUi ui;
    auto* f = ui.show<Stubborn>();
    ASSERT_NE(f, nullptr);
    auto* window = ui.windowOf(*f);
    window->close();
    EXPECT_EQ(ui.find<Stubborn>(), f);
    EXPECT_TRUE(window->isVisible());
    f->refuse = 0;
    window->close();
    EXPECT_EQ(ui.find<Stubborn>(), nullptr);
}

TEST_F(Renderer, AModalFormWaitsUntilItIsGone)
{
    QtUi ui;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        auto* f = ui.find<EveryControl>();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(ui.windowOf(*f)->isModal());
        clicked = true;
        widget<QPushButton>(ui, f->Command5)->click();
    });
    EXPECT_EQ(ui.show<EveryControl>(vbModal), nullptr);
    EXPECT_TRUE(clicked);
}

TEST_F(Renderer, TopMostFormsStayAbove)
{
    QtUi ui;
    auto* f = ui.show<EveryControl>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(ui.windowOf(*f)->windowFlags() & Qt::WindowStaysOnTopHint);
    f->setTopMost(true);
    EXPECT_TRUE(ui.windowOf(*f)->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(ui.windowOf(*f)->isVisible());
}

// A control's face, size and weight reach its widget; a face the machine lacks keeps the dialogs'
// CJK faces behind it, so Chinese captions still draw.
TEST_F(Renderer, AControlsFontReachesItsWidgetWithTheCjkFacesBehindIt)
{
    QtUi ui;
    auto* f = ui.show<EveryControl>();
    ASSERT_NE(f, nullptr);
    f->Label2.setFont({"微软雅黑", 12, true});
    const QFont font = widget<QLabel>(ui, f->Label2)->font();
    ASSERT_FALSE(font.families().isEmpty());
    EXPECT_EQ(font.families().front(), QString("微软雅黑"));
    EXPECT_EQ(font.families().mid(1), forms::qt::dialogFont().families());
    EXPECT_EQ(font.pointSizeF(), 12.0);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(widget<QLabel>(ui, f->Label1)->font(), forms::qt::dialogFont()) << "no font of its own";
}

// A picture the program draws, named by a form or an image, is drawn at the size of what shows it.
TEST_F(Renderer, DrawnPicturesFillImagesAndTheFormsBackground)
{
    QtUi ui;
    ui.pictures().add("test:red", [](QPainter& p, QSize size) { p.fillRect(QRect(QPoint(), size), Qt::red); });
    ui.pictures().add("test:blue", [](QPainter& p, QSize size) { p.fillRect(QRect(QPoint(), size), Qt::blue); });
    auto* f = ui.show<EveryControl>();
    ASSERT_NE(f, nullptr);
    f->Image1.setPicture("test:red");
    f->setPicture("test:blue");
    const QPixmap image = widget<QLabel>(ui, f->Image1)->pixmap();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.toImage().pixelColor(16, 16), QColor(Qt::red));
    const QImage window = ui.windowOf(*f)->grab().toImage();
    EXPECT_EQ(window.pixelColor(370, 295), QColor(Qt::blue)) << "a corner without controls";
    f->setPicture("");
    EXPECT_NE(ui.windowOf(*f)->grab().toImage().pixelColor(370, 295), QColor(Qt::blue));
}

// A form centred on its owner opens over the owner's middle; one left to the system stays where
// the system puts it.
TEST_F(Renderer, AFormCentredOnItsOwnerOpensOverItsMiddle)
{
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    owner.show();
    QtUi ui;
    ui.setOwner(&owner);
    auto* f = ui.load<EveryControl>();
    ASSERT_NE(f, nullptr);
    f->setStartUpPosition(StartUpPosition::CenterOwner);
    f->show();
    auto* window = ui.windowOf(*f);
    ASSERT_NE(window, nullptr);
    EXPECT_LE((window->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2)
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
}
