#pragma once
// The about box: the product, its version, a link to its home page and a button that starts the
// system-information program named in the machine's key-value store.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/ui.h"
#include "platform/key_value_store.h"
#include "shell/context.h"
#include "shell/launcher.h"

#include <functional>
#include <string>

namespace shell {

inline constexpr std::string_view kHomePage = "http://www.weizhoupg.com/";
// The about box's pictures, drawn by the program (the main window's renderer knows them by name).
inline constexpr std::string_view kProductPicture = "weizhou:product";
inline constexpr std::string_view kAboutBackground = "weizhou:about-background";

// What the about box reaches outside itself.
struct AboutServices
{
    platform::KeyValueStore store;
    StartProgram start;                           // starts a program without waiting
    std::function<void(const std::string&)> open; // opens an address in the desktop's browser
};

class frmAbout : public forms::Form
{
  public:
    frmAbout(forms::Ui& ui, AboutServices services);

    forms::PictureBox Picture1{*this, "Picture1", {240, 240, 540, 540}};
    forms::Label lblTitle{*this, "lblTitle", {1050, 240, 3885, 480}, "苇舟资产评估系统"};
    forms::Label lblVersion0{*this, "lblVersion(0)", {1050, 780, 3885, 225}, "版本:4.0"};
    forms::Label lblVersion1{*this, "lblVersion(1)", {1050, 1060, 3885, 225}, "更新版本:0.6"};
    forms::Label Label1{*this, "Label1", {1050, 1625, 4800, 255}};
    forms::Line Line1{*this, "Line1", {225, 2430, 5800, 2430}};
    forms::CommandButton cmdOK{*this, "cmdOK", {4245, 2625, 1467, 375}, "确定"};
    forms::CommandButton cmdSysInfo{*this, "cmdSysInfo", {4260, 3075, 1452, 345}, "系统信息"};

    void Form_Load() override;
    // Starts the system-information program, or says it is not available.
    void StartSysInfo();
    // A value of the key-value store; false (and value empty) when there is none.
    bool GetKeyValue(std::string_view key, std::string_view name, std::string& value) const;

  private:
    forms::Ui& ui_;
    AboutServices services_;
};

// Shows the about box, modeless; an open one is brought forward.
void ShowAbout(Context& cx, AboutServices services);

} // namespace shell
