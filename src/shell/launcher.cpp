#include "shell/launcher.h"

#include "forms/constants.h"

namespace shell {

void OpenReportTemplateTool(Context& cx, const StartProgram& start)
{
    const std::string text =
        "本操作用户将进行自定义评估范稿，如果用户定义错误，将直接影响报告数据的准确度。\n\n"
        "建议用户阅读系统提供的帮助文件中本节的说明后在进行操作。是否继续？\n\n"
        "点“是”系统将为您打开范稿；\n\n"
        "点“否”取消操作。\n";
    if (cx.ui().msgBox(text, forms::vbYesNo, "提示") != forms::vbYes) return;
    // The original says nothing when the tool cannot start, and the user is left waiting for a
    // window that never comes.
    const std::string program = cx.programFile(kReportTemplateTool);
    if (!start({program}))
        cx.ui().msgBox("无法启动范稿程序：" + program + "\n请检查程序目录中是否有这个程序，且它可以运行。",
                       forms::vbOKOnly | forms::vbExclamation, "提示");
}

} // namespace shell
