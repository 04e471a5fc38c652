#include "shell/about.h"

#include <filesystem>
#include <sys/stat.h>

namespace shell {

frmAbout::frmAbout(forms::Ui& ui, AboutServices services)
    : Form("frmAbout"), ui_(ui), services_(std::move(services))
{
    setCaption("关于 苇舟资产评估系统");
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setShowInTaskbar(false);
    setClientSize(6075, 3795);
    setStartUpPosition(forms::StartUpPosition::CenterOwner);
    setPicture(std::string(kAboutBackground));
    Picture1.setPicture(std::string(kProductPicture));
    lblTitle.setFont({"", 14, true});
    // The background picture shows through every label, not only the link.
    for (forms::Label* label : {&lblTitle, &lblVersion0, &lblVersion1})
        label->setTransparent(true);
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    Label1.setToolTipText("欢迎访问我们的网站。点击进入");
    Label1.onClick([this] {
        if (services_.open) services_.open(std::string(kHomePage));
    });
    cmdOK.onClick([this] { unload(); });
    cmdSysInfo.onClick([this] { StartSysInfo(); });
}

void frmAbout::Form_Load()
{
    Label1.setTransparent(true);
    Label1.setCaption("主页：" + std::string(kHomePage));
}

bool frmAbout::GetKeyValue(std::string_view key, std::string_view name, std::string& value) const
{
    const auto found = services_.store.value(key, name);
    value = found.value_or("");
    return found.has_value();
}

namespace {

// A plain file: not a folder, not hidden.
bool plainFile(const std::filesystem::path& path)
{
    struct stat st
    {
    };
    return !path.filename().string().starts_with(".") && ::stat(path.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace

void frmAbout::StartSysInfo()
{
    std::string path;
    bool started = false;
    if (GetKeyValue("Shared Tools\\MSINFO", "PATH", path)) {
        started = services_.start && services_.start({path});
    } else if (GetKeyValue("Shared Tools Location", "MSINFO", path) &&
               plainFile(std::filesystem::path(path) / "msinfo")) {
        started = services_.start && services_.start({(std::filesystem::path(path) / "msinfo").string()});
    }
    if (!started) ui_.msgBox("此时系统信息不可用", forms::vbOKOnly);
}

void ShowAbout(Context& cx, AboutServices services)
{
    cx.ui().show<frmAbout>(forms::vbModeless, cx.ui(), std::move(services));
}

} // namespace shell
