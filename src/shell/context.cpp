#include "shell/context.h"

#include "office/automation/error.h"

namespace shell {

Context::Context(OfficeConnection& office, forms::Ui& ui, office::OfficeDialogs& dialogs, std::string programFolder,
                 const Clock& clock)
    : office_(office), ui_(ui), dialogs_(dialogs), programFolder_(std::move(programFolder)), clock_(clock)
{
    while (programFolder_.size() > 1 && programFolder_.back() == '/')
        programFolder_.pop_back();
    ui_.setEventHooks([this] { office_.commandStarts(); }, [this] { office_.commandEnds(ui_.hasOpenForms()); });
}

Context::~Context()
{
    ui_.setEventHooks({}, {});
}

office::xl::Application Context::attachExcel()
{
    // Assign only once the attach has succeeded.
    office::xl::Application running = office_.attach();
    excelApp_ = running;
    return excelApp_;
}

namespace {

// Whether the application a reference holds has ended (it quit, or its office went away): every
// use of it then fails with error 462.
bool hasEnded(const office::xl::Application& app)
{
    try {
        (void)app.Visible();
        return false;
    } catch (const office::Error& e) {
        return e.number() == office::err::ServerGone;
    }
}

} // namespace

office::xl::Application Context::excelApp()
{
    // A reference to an application the user has ended is as good as an empty one: its use starts
    // a new instance, where the ended one would refuse every call.
    if (!excelApp_ || hasEnded(excelApp_))
        excelApp_ = office_.create();
    return excelApp_;
}

office::wd::Application Context::attachWord()
{
    office::wd::Application running = office_.attachWord();
    wordApp_ = running;
    return wordApp_;
}

office::wd::Application Context::wordApp()
{
    if (!wordApp_)
        wordApp_ = office_.createWord();
    return wordApp_;
}

office::wd::Application Context::startWord()
{
    wordApp_ = office_.createWord();
    return wordApp_;
}

std::string Context::programFile(std::string_view name) const
{
    if (programFolder_.empty())
        return std::string(name);
    if (programFolder_ == "/")
        return "/" + std::string(name);
    return programFolder_ + "/" + std::string(name);
}

} // namespace shell
