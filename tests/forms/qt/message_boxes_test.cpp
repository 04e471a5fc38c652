#include "forms/qt/message_boxes.h"

#include "forms/constants.h"
#include "forms/qt/qt_ui.h"
#include "qt_app.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace forms;

namespace {
std::vector<std::string> buttonTexts(const QMessageBox& box)
{
    // Buttons in the order they were added, which is the order of the style.
    std::vector<std::string> texts;
    for (const QAbstractButton* b : box.buttons())
        texts.push_back(b->text().toStdString());
    return texts;
}
} // namespace

TEST(QtMessageBox, ButtonsIconDefaultAndEscapeFollowTheStyle)
{
    forms::testing::qtApp();
    struct Case {
        int style;
        std::vector<std::string> buttons;
        const char* defaultButton;
        const char* escapeButton; // "" for none
        QMessageBox::Icon icon;
    };
    const std::vector<Case> cases = {
        {vbOKOnly, {"确定"}, "确定", "确定", QMessageBox::NoIcon},
        {vbOKCancel | vbInformation, {"确定", "取消"}, "确定", "取消", QMessageBox::Information},
        {vbYesNo | vbQuestion, {"是(&Y)", "否(&N)"}, "是(&Y)", "", QMessageBox::Question},
        {vbYesNo | vbQuestion | vbDefaultButton2, {"是(&Y)", "否(&N)"}, "否(&N)", "", QMessageBox::Question},
        {vbYesNoCancel | vbExclamation, {"是(&Y)", "否(&N)", "取消"}, "是(&Y)", "取消", QMessageBox::Warning},
        {vbOKOnly | vbCritical, {"确定"}, "确定", "确定", QMessageBox::Critical},
    };
    for (const auto& k : cases) {
        const auto box = forms::qt::makeMessageBox("第一行\n\n第二行", k.style, "提示");
        auto texts = buttonTexts(*box);
        std::sort(texts.begin(), texts.end());
        auto expected = k.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected) << k.style;
        ASSERT_NE(box->defaultButton(), nullptr) << k.style;
        EXPECT_EQ(box->defaultButton()->text().toStdString(), k.defaultButton) << k.style;
        EXPECT_EQ(box->escapeButton() ? box->escapeButton()->text().toStdString() : "", k.escapeButton) << k.style;
        EXPECT_EQ(box->icon(), k.icon) << k.style;
        EXPECT_EQ(box->text().toStdString(), "第一行\n\n第二行") << k.style;
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << k.style;
    }
    EXPECT_EQ(forms::qt::makeMessageBox("x", vbOKOnly, std::nullopt)->windowTitle(), QString("苇舟评估 Ver 4.0"));
}

TEST(QtMessageBox, RunsUntilAButtonIsPressedAndAnswersItsResult)
{
    forms::testing::qtApp();
    forms::qt::QtUi ui;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString("否(&N)"))
                b->click();
    });
    EXPECT_EQ(ui.msgBox("是否退出苇舟资产评估系统？", vbYesNo | vbQuestion, "退出"), vbNo);
}

TEST(QtMessageBox, AShortMessageUnderALongTitleLeavesTheTitleWhole)
{
    forms::testing::qtApp();
    for (const std::string title : {"weizhoupinggu", "苇舟资产评估系统 Ver 4.0 — 系统信息"}) {
        const auto box = forms::qt::makeMessageBox("此时系统信息不可用", vbOKOnly, title);
        box->show();
        QApplication::processEvents();
        const int titleWidth = QFontMetrics(box->font()).horizontalAdvance(QString::fromStdString(title));
        // the window manager's icon and its three buttons share the title bar
        EXPECT_GE(box->width(), titleWidth + 120) << title;
        box->hide();
    }
}

TEST(QtInputBox, AnswersTheTextOrEmptyOnCancel)
{
    forms::testing::qtApp();
    forms::qt::QtUi ui;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString("增加页数"));
        EXPECT_EQ(box->textValue(), QString("1"));
        box->setTextValue("3");
        box->accept();
    });
    EXPECT_EQ(ui.inputBox("请输入拟添加的页数，如省略默认值为1：", "增加页数", "1"), "3");
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(ui.inputBox("请输入拟删除的页数，默认值为1：", "删除页数", "1"), "");
}

TEST(QtInputBox, APositionInTwipsPlacesItsCorner)
{
    forms::testing::qtApp();
    const auto box = forms::qt::makeInputBox("请输入函证编序的起始号。点击取消默认值为1。", "函证编号", "1", 15, 1500);
    EXPECT_EQ(box->pos(), QPoint(1, 100));
}
