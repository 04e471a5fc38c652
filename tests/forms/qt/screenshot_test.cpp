// Pictures of a rendered form and a message box, for a person to look at. Runs only when
// WZ_SCREENSHOT_DIR names a folder; needs a display (xvfb-run) for real fonts and styles:
//   WZ_SCREENSHOT_DIR=/tmp/wz-shots xvfb-run -a build/tests/test_forms_qt --gtest_filter='Screenshot.*'

#include "forms/constants.h"
#include "forms/controls.h"
#include "forms/list_controls.h"
#include "forms/qt/message_boxes.h"
#include "forms/qt/qt_ui.h"
#include "qt_app.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace forms;

namespace {

QString shotDir()
{
    const char* dir = std::getenv("WZ_SCREENSHOT_DIR");
    return dir ? QString::fromLocal8Bit(dir) : QString();
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class ChooseTables : public Form {
public:
    ChooseTables() : Form("Form1")
    {
        setCaption("选择评估表");
        setClientSize(5145, 4200);
        for (const char* t : {"流动资产汇总表", "货币资金", "应收账款", "存货", "房屋建筑物", "机器设备", "车辆",
                              "电子设备", "土地使用权", "无形资产-其他"})
            List1.addItem(t);
        for (int i : {0, 2, 5})
            List1.setSelected(i, true);
    }
    ListBox List1{*this, "List1", {240, 240, 3135, 3630}, MultiSelect::Simple};
    CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
    CommandButton Command2{*this, "Command2", {3720, 1080, 1095, 495}, "全部(&A)"};
    CommandButton Command3{*this, "Command3", {3720, 1800, 1095, 495}, "取消(&N)"};
    CheckBox Check1{*this, "Check1", {3840, 2760, 975, 255}, "有数据"};
};

class DefineTemplates : public Form {
public:
    DefineTemplates() : Form("Form1")
    {
        setCaption("定义范稿");
        setClientSize(5670, 2220);
        setTopMost(true);
        for (const char* m : {"账面原值", "账面净值", "评估原值", "评估净值", "增值额", "增值率"})
            Combo2.addItem(m);
        Combo2.setText("账面原值");
        Combo1.addItem("货币资金");
        Combo1.setListIndex(0);
        Command3.setToolTipText("打开范稿");
        Command4.setToolTipText("打开说明模板");
        Command6.setToolTipText("打开房屋建筑物范稿");
        Command2.setToolTipText("详细帮助信息");
    }
    Frame Frame1{*this, "Frame1", {240, 120, 3855, 1455}, "选择"};
    Label Label1{Frame1, "Label1", {240, 360, 975, 255}, "选择科目："};
    ComboBox Combo1{Frame1, "Combo1", {1200, 360, 2295, 300}};
    Label Label2{Frame1, "Label2", {240, 840, 1095, 255}, "插入条件："};
    ComboBox Combo2{Frame1, "Combo2", {1200, 840, 2295, 300}};
    CommandButton Command1{*this, "Command1", {4320, 360, 1095, 495}, "确定(&Y)"};
    CommandButton Command5{*this, "Command5", {4320, 960, 1095, 495}, "取消(&N)"};
    CommandButton Command3{*this, "Command3", {1080, 1680, 650, 340}};
    CommandButton Command4{*this, "Command4", {1680, 1680, 650, 340}};
    CommandButton Command6{*this, "Command6", {2280, 1680, 650, 340}};
    CommandButton Command2{*this, "Command2", {3000, 1680, 345, 340}};
};

template <class F>
void shootForm(const QString& file)
{
    forms::qt::QtUi ui;
    F* form = ui.template show<F>();
    ASSERT_NE(form, nullptr);
    settle();
    const QPixmap shot = ui.windowOf(*form)->grab();
    ASSERT_TRUE(shot.save(QDir(shotDir()).filePath(file))) << file.toStdString();
    form->unload();
}

} // namespace

TEST(Screenshot, FormsAndAMessageBox)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "set WZ_SCREENSHOT_DIR to take the pictures";
    QDir().mkpath(shotDir());
    shootForm<ChooseTables>("form-choose-tables.png");
    shootForm<DefineTemplates>("form-define-templates.png");

    const auto box = forms::qt::makeMessageBox(
        "套打评估明细表即将开始。但在套打评估表之前,本程序将要进行必要的准备工作。是否继续？\n\n"
        "点“是”根据提示进行下一步；\n\n点“否”取消打印。\n",
        vbYesNo | vbQuestion, "打印向导");
    box->show();
    settle();
    ASSERT_TRUE(box->grab().save(QDir(shotDir()).filePath("msgbox-print-wizard.png")));
    box->hide();

    const auto input = forms::qt::makeInputBox("请输入拟添加的页数，如省略默认值为1：", "增加页数", "1", {}, {});
    input->show();
    settle();
    ASSERT_TRUE(input->grab().save(QDir(shotDir()).filePath("inputbox-add-pages.png")));
}
