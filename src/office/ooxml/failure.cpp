#include "office/ooxml/failure.h"

#include "office/automation/error.h"

namespace office::ooxml {

void fail(std::string description)
{
    raise(err::ApplicationDefined, std::move(description));
}

} // namespace office::ooxml
