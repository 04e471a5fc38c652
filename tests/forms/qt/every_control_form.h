#pragma once
// A dialog with a control of every kind, a frame holding children, and handlers that change the
// model so that the window must follow.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"

#include <string>
#include <vector>

namespace forms::testing {

class EveryControl : public Form {
public:
    EveryControl() : Form("Form1")
    {
        setCaption("定义范稿");
        setClientSize(5670, 4500);
        Command1.setDefault(true);
        Command5.setCancel(true);
        Command3.setToolTipText("打开范稿");
        for (const char* m : {"账面原值", "账面净值", "评估原值", "评估净值", "增值额", "增值率"})
            Combo2.addItem(m);
        Combo2.setListIndex(0);
        List1.addItem("房屋建筑物");
        List1.addItem("机器设备");
        List1.addItem("车辆");
        Command1.onClick([this] {
            log.push_back("Command1_Click");
            List2.addItem(Combo2.text());
            Command5.setEnabled(false);
        });
        Command5.onClick([this] { unload(); });
        List1.onClick([this] { log.push_back("List1_Click " + std::to_string(List1.listIndex())); });
        Check1.onClick([this] { log.push_back("Check1_Click " + std::to_string(Check1.value())); });
        Option2.onClick([this] { log.push_back("Option2_Click"); });
        Text1.onChange([this] { log.push_back("Text1_Change " + Text1.text()); });
        setTabOrder({&Frame1, &Command1, &Label1, &Combo1, &Label2, &Combo2, &Command3, &Command5});
    }

    Frame Frame1{*this, "Frame1", {240, 120, 3855, 1455}, "选择"};
    Label Label1{Frame1, "Label1", {240, 360, 975, 255}, "选择科目："};
    ComboBox Combo1{Frame1, "Combo1", {1200, 360, 2295, 300}};
    Label Label2{Frame1, "Label2", {240, 840, 1095, 255}, "插入条件："};
    ComboBox Combo2{Frame1, "Combo2", {1200, 840, 2295, 300}, ComboStyle::DropdownList};
    CommandButton Command1{*this, "Command1", {4320, 360, 1095, 495}, "确定(&Y)"};
    CommandButton Command5{*this, "Command5", {4320, 960, 1095, 495}, "取消(&N)"};
    CommandButton Command3{*this, "Command3", {1080, 1680, 650, 340}};
    ListBox List1{*this, "List1", {240, 2160, 1800, 1200}, MultiSelect::Simple};
    ListBox List2{*this, "List2", {2160, 2160, 1800, 1200}};
    TextBox Text1{*this, "Text1", {4080, 2160, 1335, 300}, "新建评估表"};
    CheckBox Check1{*this, "Check1", {4080, 2580, 975, 255}, "有数据"};
    OptionButton Option1{*this, "Option1", {4080, 2940, 1335, 255}, "新建"};
    OptionButton Option2{*this, "Option2", {4080, 3240, 1335, 255}, "打开"};
    Image Image1{*this, "Image1", {240, 3480, 480, 480}};
    PictureBox Picture1{*this, "Picture1", {840, 3480, 480, 480}};
    Line Line1{*this, "Line1", {240, 3420, 5430, 3420}};
    ProgressBar ProgressBar1{*this, "ProgressBar1", {1440, 3600, 3975, 300}};

    std::vector<std::string> log;
};

} // namespace forms::testing
