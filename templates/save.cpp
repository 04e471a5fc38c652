#include "templates/save.h"

#include "office/automation/error.h"

namespace templates {

bool canSaveTemplates()
{
    return false;
}

void saveTemplate(const office::calc::Workbook&, const std::filesystem::path& file)
{
    office::raise(office::err::ApplicationDefined,
                  "cannot save " + file.string() +
                      ": the workbook file writer is not joined to the engine yet");
}

} // namespace templates
