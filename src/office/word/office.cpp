#include "office/word/office.h"

#include "office/word/document.h"

#include <algorithm>

namespace office::word {

std::shared_ptr<Application> Office::attach() const
{
    if (instances_.empty()) raise(kCannotCreateObject, "ActiveX component can't create object");
    return instances_.front();
}

std::shared_ptr<Application> Office::create()
{
    auto app = std::make_shared<Application>(services_);
    instances_.push_back(app);
    return app;
}

void Office::quit(const std::shared_ptr<Application>& app)
{
    if (!app) return;
    while (!app->documents().empty())
        app->closeDocument(*app->documents().back());
    std::erase(instances_, app);
}

} // namespace office::word
