#pragma once
// The two refresh wizards, one design: the report wizard 活动word文档刷新 ("报告刷新向导") and the
// description wizard 刷新说明 ("刷新说明向导"). Option1 makes a new document from the template and
// fills it (only while no word processor runs); Option2 refreshes the document open in the running
// word processor. OK closes the wizard before the refresh or the refusal; the help button explains
// both ways. Shown modeless, one instance each; an open wizard is shown as it is.

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/context.h"

#include <array>
#include <initializer_list>
#include <string>

namespace reports {

// What tells the two wizards apart.
struct RefreshWizardData
{
    const char* formName;
    const char* caption;
    int clientWidth, clientHeight;
    forms::TwipRect frame, option1, option2, command1, command2;
    const char* option1Text;
    const char* option2Text;
    void (*newDocumentRefresh)(shell::Context&);
    void (*openDocumentRefresh)(shell::Context&);
    const char* noWordRunning; // Option2 while no word processor runs
    const char* noChoice;      // OK with neither option
    const char* helpTitle;
    std::array<const char*, 7> help;
};

class RefreshWizard : public forms::Form
{
  protected:
    // Before the controls, which are built from the data.
    shell::Context& cx_;
    const RefreshWizardData& data_;

  public:
    forms::Frame Frame1;
    forms::OptionButton Option1, Option2;
    forms::CommandButton Command1;

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

    // The help text: the seven paragraphs with an empty line between two.
    std::string helpText() const;

  protected:
    RefreshWizard(shell::Context& cx, const RefreshWizardData& data);
    // The help button sits on the form or in the frame: each wizard builds its own and hands it
    // over with its tab order.
    void setUp(forms::CommandButton& help, std::initializer_list<forms::Control*> tabOrder);
};

// 活动word文档刷新: the report wizard.
class ReportRefreshWizard : public RefreshWizard
{
  public:
    explicit ReportRefreshWizard(shell::Context& cx);
    forms::CommandButton Command2; // on the form, over the frame's upper right corner

    // Refreshes the report open in the word processor.
    void shuxinhuodongwendang();
};

// 刷新说明: the description wizard.
class DescriptionRefreshWizard : public RefreshWizard
{
  public:
    explicit DescriptionRefreshWizard(shell::Context& cx);
    forms::CommandButton Command2; // inside Frame1

    // Refreshes the description open in the word processor.
    void shuxinhuodongshuoming();
};

// Menu 撰写评估报告 > 刷新报告 and 刷新说明.
void ShowReportRefreshWizard(shell::Context& cx);
void ShowDescriptionRefreshWizard(shell::Context& cx);

inline constexpr const char* kCloseAllDocuments = "本刷新方式需要关闭所有打开的WORD文档才能继续！";
// The help button's picture, a file of the program folder.
inline constexpr const char* kHelpPicture = "wizard_help.xpm";

} // namespace reports
