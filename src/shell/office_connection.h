#pragma once
// The program's way to the running spreadsheet application and word processor. In-process the
// office lives in the same process (tests, the scenario runner); a remote connection
// (remote_office.h) reaches weizhou-office over its socket and hands out the same typed handles.

#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/word/handles.h"
#include "office/word/office.h"

namespace shell {

class OfficeConnection {
public:
    virtual ~OfficeConnection() = default;
    // GetObject(, "Excel.Application"): the running instance; office::Error 429 when none runs.
    virtual office::xl::Application attach() = 0;
    // CreateObject: a new, invisible instance without workbooks (it becomes the running one when
    // none ran).
    virtual office::xl::Application create() = 0;
    // The window-class probe: whether a spreadsheet main window exists.
    virtual bool isRunning() const = 0;
    // A command of the program starts or ends (the boundary of an event): in between, the office's
    // windows take no input; at the end screen updating is on again. In-process there is nothing
    // to tell.
    // formOpen: the program shows a form of its own at the end, which keeps the keyboard.
    virtual void commandStarts() {}
    virtual void commandEnds(bool /*formOpen*/) {}

    // GetObject(, "Word.Application"): the running word processor (the earliest started);
    // office::Error 429 when none runs.
    virtual office::wd::Application attachWord() { noWord(); }
    // CreateObject("Word.Application"): always a new, hidden instance without documents.
    virtual office::wd::Application createWord() { noWord(); }
    virtual bool isWordRunning() const { return false; }

  protected:
    [[noreturn]] static void noWord()
    {
        office::raise(office::word::kCannotCreateObject, "ActiveX component can't create object");
    }
};

// The connection to an office::excel::Office in the same process.
class InProcessOffice : public OfficeConnection {
public:
    explicit InProcessOffice(office::excel::Office& office, office::word::Office* word = nullptr)
        : office_(office), word_(word)
    {
    }
    office::xl::Application attach() override { return office::xl::Application(office_.attach()); }
    office::xl::Application create() override { return office::xl::Application(office_.create()); }
    bool isRunning() const override { return office_.isRunning(); }

    office::wd::Application attachWord() override
    {
        if (!word_)
            noWord();
        return office::wd::Application(word_->attach());
    }
    office::wd::Application createWord() override
    {
        if (!word_)
            noWord();
        return office::wd::Application(word_->create());
    }
    bool isWordRunning() const override { return word_ && word_->isRunning(); }

private:
    office::excel::Office& office_;
    office::word::Office* word_;
};

} // namespace shell
