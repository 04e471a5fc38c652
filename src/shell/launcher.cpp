#include "shell/launcher.h"

#include "forms/constants.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell {

bool startDetached(const std::vector<std::string>& command)
{
    if (command.empty()) return false;
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child reports a failed exec through a close-on-exec pipe; the grandchild runs the
    // program, so nothing is left to reap.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        execv(argv[0], argv.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

void OpenReportTemplateTool(Context& cx, const std::function<bool(const std::vector<std::string>&)>& start)
{
    const std::string text =
        "本操作用户将进行自定义评估范稿，如果用户定义错误，将直接影响报告数据的准确度。\n\n"
        "建议用户阅读系统提供的帮助文件中本节的说明后在进行操作。是否继续？\n\n"
        "点“是”系统将为您打开范稿；\n\n"
        "点“否”取消操作。\n";
    if (cx.ui().msgBox(text, forms::vbYesNo, "提示") != forms::vbYes) return;
    start({cx.programFile("范稿")});
}

} // namespace shell
