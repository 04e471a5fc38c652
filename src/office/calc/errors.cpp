#include "office/calc/errors.h"

#include "office/automation/error.h"

#include <string>

namespace office::calc {

void fail(std::string_view description)
{
    raise(err::ApplicationDefined, std::string(description));
}

} // namespace office::calc
