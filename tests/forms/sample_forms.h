#pragma once
// Small dialogs for the forms tests, shaped like the program's own: a print list with two lists
// and arrow buttons, and a dialog that logs its events.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"

#include <string>
#include <vector>

namespace forms::testing {

// Logs every event procedure it runs; its close procedure can refuse.
class LoggingForm : public Form {
public:
    explicit LoggingForm(std::vector<std::string>& log, std::string name = "LoggingForm")
        : Form(std::move(name)), log_(log)
    {
        setCaption("记录");
        OK.setDefault(true);
        Cancel.setCancel(true);
        OK.onClick([this] { log_.push_back("OK_Click"); });
        Cancel.onClick([this] {
            log_.push_back("Cancel_Click");
            unload();
        });
        Close.onClick([this] {
            log_.push_back("Close_Click");
            unload();
            // Unload Me inside the handler: the form must survive until the handler returns.
            log_.push_back("after unload: " + Close.name());
        });
    }

    CommandButton OK{*this, "OK", {120, 120, 1095, 495}, "确定(&Y)"};
    CommandButton Cancel{*this, "Cancel", {120, 720, 1095, 495}, "取消(&N)"};
    CommandButton Close{*this, "Close", {120, 1320, 1095, 495}, "关闭(&C)"};

    int refuseQueryUnload = 0;
    int refuseUnload = 0;

    void Form_Initialize() override { log_.push_back("Initialize"); }
    void Form_Load() override { log_.push_back("Load"); }
    void Form_Activate() override { log_.push_back("Activate"); }
    void Form_QueryUnload(int& cancel, int mode) override
    {
        log_.push_back("QueryUnload " + std::to_string(mode));
        cancel = refuseQueryUnload;
    }
    void Form_Unload(int& cancel) override
    {
        log_.push_back("Unload");
        cancel = refuseUnload;
    }

private:
    std::vector<std::string>& log_;
};

// A print list: entries move between two lists; the buttons follow what the lists hold.
class PrintList : public Form {
public:
    explicit PrintList(std::vector<std::string> tables) : Form("PrintList"), tables_(std::move(tables))
    {
        setCaption("打印");
        Command1.onClick([this] { Command1_Click(); });
        Command3.onClick([this] { unload(); });
    }

    Label Label1{*this, "Label1", {120, 120, 1500, 255}, "评估表清单："};
    ListBox List1{*this, "List1", {120, 400, 2000, 3000}};
    ListBox List2{*this, "List2", {3000, 400, 2000, 3000}};
    CommandButton Command1{*this, "Command1", {2250, 800, 600, 400}, ">"};
    CommandButton Command3{*this, "Command3", {2250, 1400, 600, 400}, "取消"};

    void Form_Initialize() override
    {
        ++initialized;
        for (const auto& t : tables_)
            List1.addItem(t);
        List1.setListIndex(0);
        RefreshButtons();
    }

    void Command1_Click()
    {
        if (List1.listCount() > 0) {
            const int i = List1.listIndex() < 0 ? 0 : List1.listIndex();
            List2.addItem(List1.list(i));
            List1.removeItem(i);
        }
        RefreshButtons();
    }

    void RefreshButtons() { Command1.setEnabled(List1.listCount() > 0); }

    int initialized = 0;

private:
    std::vector<std::string> tables_;
};

} // namespace forms::testing
