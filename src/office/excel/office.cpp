#include "office/excel/office.h"

#include "office/excel/workbook.h"

#include <algorithm>

namespace office::excel {

std::shared_ptr<Application> Office::attach() const
{
    if (instances_.empty())
        raise(kCannotCreateObject, "ActiveX component can't create object");
    instances_.front()->noteAttached();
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
    if (!app)
        return;
    while (!app->workbooks().empty())
        app->closeWorkbook(*app->workbooks().back());
    app->end();
    std::erase(instances_, app);
}

} // namespace office::excel
