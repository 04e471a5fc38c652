#pragma once
// An in-process office with scripted files and dialogs, for the object model's tests. Formulas
// are the engine tests' stand-in (one absolute reference, "=Sheet1!C33"), enough to see that
// references follow structural edits through the members.

#include "office/automation/error.h"
#include "office/calc/fixture.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

namespace xltest {

using namespace office;
using office::excel::Office;

class TokenEngine : public excel::EngineServices {
public:
    std::shared_ptr<calc::FormulaHooks> newHooks() override { return std::make_shared<calctest::TokenHooks>(); }
};

// Files kept in memory: a saved workbook is remembered by path with its first sheet's name.
class MemoryFiles : public excel::WorkbookFiles {
public:
    std::map<std::string, std::vector<std::string>> files; // path → sheet names
    excel::LoadedWorkbook load(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks) override
    {
        auto it = files.find(path);
        if (it == files.end())
            raise(err::ApplicationDefined, "'" + path + "' could not be found.");
        auto book = std::make_unique<calc::Workbook>(std::move(hooks));
        for (const auto& name : it->second)
            book->appendSheetAsLoaded(name);
        return {std::move(book), false, {}};
    }
    void save(const calc::Workbook& wb, const std::string& path, bool) override
    {
        std::vector<std::string> names;
        for (int i = 0; i < wb.sheetCount(); ++i)
            names.push_back(wb.sheetAt(i).name());
        files[path] = names;
    }
    bool exists(const std::string& path) override { return files.count(path) > 0; }
};

class ScriptedDialogs : public excel::DialogHost {
public:
    std::deque<std::optional<std::string>> answers; // open and save-as dialogs, in order
    std::deque<excel::ReplaceAnswer> replace;
    std::vector<std::string> asked;
    std::vector<std::string> folders; // where each file dialog was to start
    std::optional<std::string> openFile(const excel::FileDialogRequest& r) override
    {
        folders.push_back(r.folder);
        return next("open:" + r.filter);
    }
    std::optional<std::string> saveAsFile(const excel::FileDialogRequest& r) override
    {
        folders.push_back(r.folder);
        return next("saveas:" + r.initialName);
    }
    excel::ReplaceAnswer confirmReplace(const std::string& path) override
    {
        asked.push_back("replace:" + path);
        auto a = replace.empty() ? excel::ReplaceAnswer::No : replace.front();
        if (!replace.empty())
            replace.pop_front();
        return a;
    }

private:
    std::optional<std::string> next(std::string what)
    {
        asked.push_back(std::move(what));
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct Xl {
    std::shared_ptr<MemoryFiles> files = std::make_shared<MemoryFiles>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    Office office{excel::OfficeServices{std::make_shared<TokenEngine>(), files, dialogs, "11.0"}};
    std::shared_ptr<excel::Application> app = office.create();
    xl::Application xl{app};

    // A new workbook with three sheets, active.
    xl::Workbook book() { return xl.Workbooks().Add(); }
    xl::Worksheet sheet() { return xl.ActiveSheet(); }
};

// The error number a call raises; 0 when it succeeds.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace xltest
