#include "reports/refresh_wizards.h"

#include "office/automation/failure.h"
#include "reports/open_refresh.h"
#include "reports/refresh.h"

namespace reports {

using office::skip;

namespace {

constexpr const char* kHelpTooltip = "详细帮助信息";
constexpr const char* kTitle = "提示";

const RefreshWizardData kReportWizard{
    "活动word文档刷新",
    "报告刷新向导",
    4350,
    1785,
    {120, 120, 4095, 975},
    {240, 240, 3135, 255},
    {240, 600, 3135, 255},
    {3000, 1200, 1095, 475},
    {3840, 240, 300, 320},
    "从系统模板中新建报告并进行刷新",
    "在目前已经打开的报告上进行刷新",
    RefreshNewReport,
    shuxinhuodongwendang,
    "没有运行WORD，请运行WORD并打开报告在使用本功能！",
    "当前用户没有选择任何刷新报告的类型！请重新选择或关闭该窗体。",
    "刷新报告方式详解",
    {
        "刷新报告方式1：从系统模板中新建报告并进行刷新",
        "答：即系统自动从根目录下中建立一份全新的报告并进行刷新。"
        "这种刷新模式前提是用户在操作之前必须保证拟刷新的评估项目表是在打开的并处于激活的状态下，"
        "即可视的状态下进行操作。",
        "注意：该刷新方式需要关闭所有打开Word文档才能继续刷新。",
        "刷新报告方式2：在目前已经打开的报告上进行刷新",
        "答：由于用户可能已经采用了第一种刷新方式进行了刷新，"
        "但因为评估值的改变或者已经进行了大量的文字修改，可能需要在次刷新，"
        "那么该功能即可派上用场。在操作之前用户必须将拟刷新的报告打开并处于激活的状态，"
        "即在可视的状态下（切记：与第一种刷新方式不同，第一种方式是在项目表激活的状态下进行刷新，"
        "而第二种方式需要在报告激活的状态下才能进行刷新）。"
        "同时拟刷新的项目表需在打开的状态，为确保刷新顺利进行最好关闭其他无关的Excel表格和Word文档。"
        "以上步骤完成后即可进行刷新报告了。",
        "提示：如果刷新失败请关闭本系统和所有Excel及Word文档并重新启动即可。",
        "提示：什么是激活：激活就是在Excel表格或者Word文档打开并能够看得到情况下，"
        "而打开却不能可视的不能称作为激活。",
    },
};

const RefreshWizardData kDescriptionWizard{
    "刷新说明",
    "刷新说明向导",
    4455,
    1800,
    {120, 120, 4215, 975},
    {360, 240, 3255, 255},
    {360, 600, 3255, 255},
    {3000, 1200, 1215, 475},
    {3840, 120, 300, 320},
    "从系统模板中新建说明并进行刷新",
    "在目前已经打开的说明上进行刷新",
    RefreshNewDescription,
    shuxinhuodongshuoming,
    "没有运行WORD，请运行WORD并打开说明在使用本功能！",
    "当前用户没有选择任何刷新说明的类型！请重新选择或关闭该窗体。",
    "刷新说明方式详解",
    {
        "刷新说明方式1：从系统模板中新建说明并进行刷新",
        "答：即系统自动从根目录下中建立一份全新的说明并进行刷新。"
        "这种刷新模式前提是用户在操作之前必须保证拟刷新的评估项目表是在打开的并处于激活的状态下，"
        "即可视的状态下进行操作。",
        "注意：该刷新方式需要关闭所有打开Word文档才能继续刷新。",
        "刷新说明方式2：在目前已经打开的说明上进行刷新",
        "答：由于用户可能已经采用了第一种刷新方式进行了刷新，"
        "但因为评估值的改变或者已经进行了大量的文字修改，可能需要在次刷新，"
        "那么该功能即可派上用场。在操作之前用户必须将拟刷新的说明打开并处于激活的状态，"
        "即在可视的状态下（切记：与第一种刷新方式不同，第一种方式是在项目表激活的状态下进行刷新，"
        "而第二种方式需要在说明激活的状态下才能进行刷新）。"
        "同时拟刷新的项目表需在打开的状态，为确保刷新顺利进行最好关闭其他无关的Excel表格和Word文档。"
        "以上步骤完成后即可进行刷新说明了",
        "提示：如果该方式刷新失败请关闭本系统和所有Excel及Word文档并重新启动即可。",
        "提示：什么是激活：激活就是在Excel表格或者Word文档打开并能够看得到情况下，"
        "而打开却不能可视的不能称作为激活。",
    },
};

} // namespace

RefreshWizard::RefreshWizard(shell::Context& cx, const RefreshWizardData& data)
    : Form(data.formName), cx_(cx), data_(data), Frame1(*this, "Frame1", data.frame, "选择"),
      Option1(Frame1, "Option1", data.option1, data.option1Text),
      Option2(Frame1, "Option2", data.option2, data.option2Text),
      Command1(*this, "Command1", data.command1, "确定(&Y)")
{
    setCaption(data.caption);
    setClientSize(data.clientWidth, data.clientHeight);
    Command1.onClick([this] { Command1_Click(); });
}

void RefreshWizard::setUp(forms::CommandButton& help, std::initializer_list<forms::Control*> tabOrder)
{
    help.setToolTipText(kHelpTooltip);
    help.setPicture(cx_.programFile(kHelpPicture));
    help.onClick([this] { Command2_Click(); });
    setTabOrder(tabOrder);
}

void RefreshWizard::Form_Load()
{
    skip([&] { cx_.attachExcel(); });
    setTopMost(true);
}

void RefreshWizard::Command1_Click()
{
    if (!Option1.value() && !Option2.value()) {
        hide();
        cx_.ui().msgBox(data_.noChoice, forms::vbInformation, kTitle);
        show(forms::vbModeless);
        return;
    }
    const bool newDocument = Option1.value();
    // Whether a word processor runs is the attach itself; WordApp keeps the one found.
    const bool wordRuns = skip([&] { cx_.attachWord(); });
    // Every outcome closes the wizard first: the user opens it again for the next attempt.
    unload();
    if (newDocument && !wordRuns)
        skip([&] { data_.newDocumentRefresh(cx_); });
    else if (newDocument)
        cx_.ui().msgBox(kCloseAllDocuments, forms::vbInformation);
    else if (!wordRuns)
        cx_.ui().msgBox(data_.noWordRunning, forms::vbInformation);
    else
        skip([&] { data_.openDocumentRefresh(cx_); });
}

void RefreshWizard::Command2_Click()
{
    hide();
    cx_.ui().msgBox(helpText(), forms::vbOKOnly, std::string(data_.helpTitle));
    show(forms::vbModeless);
}

std::string RefreshWizard::helpText() const
{
    std::string text;
    for (const char* paragraph : data_.help)
        text += (text.empty() ? "" : "\n\n") + std::string(paragraph);
    return text;
}

ReportRefreshWizard::ReportRefreshWizard(shell::Context& cx)
    : RefreshWizard(cx, kReportWizard), Command2(*this, "Command2", kReportWizard.command2)
{
    setUp(Command2, {&Frame1, &Command1, &Option1, &Option2, &Command2});
}

void ReportRefreshWizard::shuxinhuodongwendang()
{
    reports::shuxinhuodongwendang(cx_);
}

DescriptionRefreshWizard::DescriptionRefreshWizard(shell::Context& cx)
    : RefreshWizard(cx, kDescriptionWizard), Command2(Frame1, "Command2", kDescriptionWizard.command2)
{
    setUp(Command2, {&Frame1, &Option1, &Option2, &Command1, &Command2});
}

void DescriptionRefreshWizard::shuxinhuodongshuoming()
{
    reports::shuxinhuodongshuoming(cx_);
}

void ShowReportRefreshWizard(shell::Context& cx)
{
    cx.ui().show<ReportRefreshWizard>(forms::vbModeless, cx);
}

void ShowDescriptionRefreshWizard(shell::Context& cx)
{
    cx.ui().show<DescriptionRefreshWizard>(forms::vbModeless, cx);
}

} // namespace reports
