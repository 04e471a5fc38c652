#pragma once
// The registry of running applications: one entry per kind of application the office runs, named
// as programs name it ("Excel.Application", "Word.Application"). Each kind attaches to its first running
// instance, creates new ones, answers whether any runs, and ends the instances nobody needs any more.

#include "office/automation/object.h"
#include "office/excel/office.h"
#include "office/word/office.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace office::host {

// Whether any object a connection holds satisfies the test.
using AnyHeld = std::function<bool(const std::function<bool(Object&)>&)>;

class ApplicationKind
{
  public:
    virtual ~ApplicationKind() = default;

    virtual std::string_view name() const = 0;
    // GetObject: the first running instance; office::Error 429 when none runs.
    virtual ObjectRef attach() = 0;
    // CreateObject: a new, separate instance, invisible and without workbooks or documents.
    virtual ObjectRef create() = 0;
    // Whether an instance runs, visible or not (the window-class probe).
    virtual bool isRunning() const = 0;
    // Ends every instance made by automation that nobody needs any more: invisible, holding no
    // workbook or document, and referenced by no connection. A visible one lives until the user
    // closes it.
    virtual void endUnneeded(const AnyHeld&) {}
    // Whether this kind keeps the office process running: it has instances.
    virtual bool keepsOfficeRunning() const { return isRunning(); }
    // A program's command starts, or the last running command ends (also when its program died);
    // formOpen: the program shows a form of its own, which keeps the keyboard.
    virtual void commandStarts() {}
    virtual void commandEnds(bool /*formOpen*/) {}
};

// The spreadsheet application over the office's instances.
class SpreadsheetKind : public ApplicationKind
{
  public:
    explicit SpreadsheetKind(excel::Office& office) : office_(office) {}

    std::string_view name() const override;
    ObjectRef attach() override { return office_.attach(); }
    ObjectRef create() override { return office_.create(); }
    bool isRunning() const override { return office_.isRunning(); }
    void endUnneeded(const AnyHeld& anyHeld) override;
    // The windows lock while a command runs (they observe these); at its end screen updating is on.
    void commandStarts() override;
    void commandEnds(bool formOpen) override;

  private:
    excel::Office& office_;
};

// The word processor over the office's document instances. An instance lives until the user
// closes it, except one made by automation that nobody needs (the same rule as the spreadsheet's).
class WordKind : public ApplicationKind
{
  public:
    explicit WordKind(word::Office& office) : office_(office) {}

    std::string_view name() const override;
    ObjectRef attach() override { return office_.attach(); }
    ObjectRef create() override { return office_.create(); }
    bool isRunning() const override { return office_.isRunning(); }
    void endUnneeded(const AnyHeld& anyHeld) override;
    // The instances themselves, for an office that registers a kind looking at them (a test's).
    word::Office& office() const { return office_; }

  private:
    word::Office& office_;
};

class Registry
{
  public:
    void add(std::unique_ptr<ApplicationKind> kind) { kinds_.push_back(std::move(kind)); }
    // The kind of that name (case-insensitive), or null.
    ApplicationKind* find(std::string_view name) const;
    const std::vector<std::unique_ptr<ApplicationKind>>& kinds() const { return kinds_; }
    bool keepsOfficeRunning() const;

  private:
    std::vector<std::unique_ptr<ApplicationKind>> kinds_;
};

} // namespace office::host
