#pragma once
// The workbook files of the in-process office: OOXML on disk through office/files.

#include "office/excel/services.h"
#include "office/files/closed_files.h"

#include <memory>

namespace office::excel {

class DiskWorkbookFiles final : public WorkbookFiles
{
  public:
    // `closed` reads the files external references name, for the values links cache on save;
    // null: links are saved without cached values.
    explicit DiskWorkbookFiles(std::shared_ptr<files::ClosedFiles> closed = nullptr)
        : closed_(std::move(closed))
    {
    }

    LoadedWorkbook load(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks) override;
    void save(const calc::Workbook& wb, const std::string& path, bool asTemplate) override;
    bool exists(const std::string& path) override;

  private:
    std::shared_ptr<files::ClosedFiles> closed_;
};

} // namespace office::excel
