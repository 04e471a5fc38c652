#pragma once
// The links of a workbook to other files, as the file it was opened from named them, with the
// values saved for each. A workbook read from a file is held: until its links are updated (the
// user agrees when it opens, or code opens it with UpdateLinks), its formulas read no file that is
// not open, whether a link names it or INDIRECT builds the name; a link reads its saved values
// instead. A formula written into the workbook since names its file on purpose: that file is read
// as usual. A workbook made in the office is never held.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace office::calc {

class Workbook;

class WorkbookLinks
{
  public:
    struct Link
    {
        std::string path;   // as formulas name the linked workbook: an absolute path
        std::string target; // as the file wrote it; a relative target stays relative when saved
        std::shared_ptr<const Workbook> savedValues; // the values the file saved for the link
    };

    void add(Link link) { links_.push_back(std::move(link)); }
    const std::vector<Link>& links() const { return links_; }

    void hold() { held_ = true; }
    // The links were updated: every file is read as usual from now on.
    void release()
    {
        held_ = false;
        trusted_.clear();
    }
    bool held() const { return held_; }
    // A formula written since the workbook opened names this file. (What formulas name is the
    // formula layer's business, so it may note this on a workbook it only reads.)
    void trust(std::string path) const
    {
        if (held_) trusted_.insert(std::move(path));
    }

    // Whether references from the workbook to `path` must not read the file.
    bool blocks(std::string_view path) const { return held_ && !trusted_.contains(path); }
    // The values saved for the link to `path`, or null when the file named no such link.
    std::shared_ptr<const Workbook> savedValues(std::string_view path) const
    {
        for (const auto& l : links_)
            if (l.path == path) return l.savedValues;
        return nullptr;
    }
    // The relative target the file wrote for `path`, or null when it wrote none.
    const std::string* relativeTarget(std::string_view path) const
    {
        for (const auto& l : links_)
            if (l.path == path && !l.target.empty() && l.target.front() != '/' &&
                l.target.find(':') == std::string::npos) // not "file:///…", "C:\…"
                return &l.target;
        return nullptr;
    }

  private:
    std::vector<Link> links_;
    bool held_ = false;
    mutable std::set<std::string, std::less<>> trusted_;
};

} // namespace office::calc
