#pragma once
// The office's own dialogs: its open and save-as file dialogs, the confirmation before SaveAs
// replaces an existing file, and the print preview. The object model calls them through this
// interface; the office process answers with real windows, tests with a script.

#include "office/automation/variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {

// The office's name as the user sees it: the title of its windows and message boxes, its desktop
// entry's name, and what Application.Caption reports.
inline constexpr std::string_view kOfficeName = "苇舟办公";

// One entry of a file filter as the object model spells it: "excel(*.xls), *.xls" is the
// description "excel(*.xls)" with the pattern "*.xls"; several patterns are separated by ';'.
struct FileFilter {
    std::string description;
    std::string patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Splits "desc1, pat1, desc2, pat2" at the commas that separate the pairs. An empty text gives no
// filter (all files); a description without a pattern gets "*.*".
inline std::vector<FileFilter> parseFileFilter(std::string_view text)
{
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return std::string(s);
    };
    std::vector<std::string> parts;
    std::size_t start = 0;
    int depth = 0; // a comma inside parentheses belongs to the description
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '(')
            ++depth;
        else if (i < text.size() && text[i] == ')' && depth > 0)
            --depth;
        else if (i == text.size() || (text[i] == ',' && depth == 0)) {
            parts.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    std::vector<FileFilter> filters;
    if (parts.size() == 1 && parts[0].empty())
        return filters;
    for (std::size_t i = 0; i < parts.size(); i += 2)
        filters.push_back({parts[i], i + 1 < parts.size() && !parts[i + 1].empty() ? parts[i + 1] : "*.*"});
    return filters;
}

// Whether the last part of a path has an extension ("a.b/report" has none, nor has ".profile"):
// a name typed without one gets the file type's.
inline bool hasExtension(std::string_view path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
}

// What GetOpenFilename, GetSaveAsFilename and the open dialog (Dialogs(1)) are asked.
struct FileDialogRequest {
    std::string initialName; // GetSaveAsFilename's InitialFilename; empty for the others
    std::string filter;      // as the caller spells it, see parseFileFilter
    std::string title;       // empty: the dialog's own title
    std::string folder = {}; // where the dialog starts; empty: the user's documents folder
};

// What the office asks when a workbook with links to other files is opened (buttons 是 and 否).
inline constexpr std::string_view kUpdateLinksQuestion = "此工作簿包含到其他文件的链接。是否更新这些链接？";

// The answer to "a file of that name already exists: replace it?".
enum class ReplaceAnswer { Yes, No, Cancel };

struct PrintPreviewRequest {
    std::string title;   // what the preview window names: the workbook and sheet
    ObjectRef target;    // the object previewed (a worksheet), for a front end that draws it
};

class OfficeDialogs {
public:
    virtual ~OfficeDialogs() = default;

    // The open dialog: the chosen path, or nothing on Cancel.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    // The save-as dialog: the chosen path, or nothing on Cancel.
    virtual std::optional<std::string> saveAsFile(const FileDialogRequest& request) = 0;
    // Before SaveAs writes over an existing file.
    virtual ReplaceAnswer confirmReplace(const std::string& path) = 0;
    // A workbook with links to other files was opened: kUpdateLinksQuestion, true for 是. Until the
    // links are updated the workbook reads none of those files. The default keeps the saved values.
    virtual bool updateLinks(const std::string& workbook)
    {
        (void)workbook;
        return false;
    }
    // Shows the preview; returns when the user has closed it.
    virtual void printPreview(const PrintPreviewRequest& request) = 0;
    // A workbook was opened that holds what a save will not keep: `text` names it (OK only). The
    // default tells nobody.
    virtual void fileNotice(const std::string& workbook, const std::string& text)
    {
        (void)workbook, (void)text;
    }
};

} // namespace office
