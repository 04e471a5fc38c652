#include "reports/links.h"

#include <vector>

namespace reports {

namespace wd = office::wd;

namespace {

// One pass over the fields as they stood when it began: unlinking a field changes the
// collection, so walking it by index would skip the field after each one unlinked.
bool unlinkLinks(shell::Context& cx, const wd::Fields& fields)
{
    std::vector<wd::Field> snapshot;
    const long count = fields.Count();
    for (long i = 1; i <= count; ++i)
        snapshot.push_back(fields.Item(i));
    for (const auto& field : snapshot) {
        if (field.Type() != wd::FieldLink) continue;
        if (!field.Update()) {
            cx.ui().msgBox("文档中有无法更新的Link域,请检查!", forms::vbInformation, "苇舟评估");
            return false;
        }
        field.Unlink();
    }
    return true;
}

void updateLinks(shell::Context& cx, const char* templateName)
{
    const wd::Application word = cx.office().createWord();
    word.Documents().Add(cx.programFile(templateName));
    word.setVisible(true);
    word.setStatusBar(kLinksUpdating);
    const wd::Document doc = word.ActiveDocument();
    if (!unlinkLinks(cx, doc.Sections()(2).Headers(wd::HeaderFooterPrimary).Range().Fields())) return;
    if (!unlinkLinks(cx, doc.Fields())) return;
    word.setStatusBar(kLinksUpdated);
}

} // namespace

void UpdateReportLinks(shell::Context& cx)
{
    updateLinks(cx, "BG.dot");
}

void UpdateDescriptionLinks(shell::Context& cx)
{
    updateLinks(cx, "SM.dot");
}

} // namespace reports
