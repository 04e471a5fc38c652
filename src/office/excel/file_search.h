#pragma once
// Application.FileSearch: set FileName to a path, then Execute counts the plain files at exactly
// that path (case included), 0 or 1, through the office's files.

#include "office/excel/core.h"

namespace office::excel {

class FileSearch : public Object {
public:
    explicit FileSearch(std::shared_ptr<Application> app) : app_(std::move(app)) {}
    const MemberTable& members() const override;

private:
    std::weak_ptr<Application> app_; // the application holds this object
    std::string fileName_;
};

} // namespace office::excel
