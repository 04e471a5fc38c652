#include "fixture.h"

#include "forms/scripted_ui.h"
#include "office/excel/office.h"
#include "office/remote/runtime_folder.h"
#include "office/remote/socket.h"
#include "office/remote/wire.h"
#include "shell/commands.h"

#include <algorithm>
#include <functional>
#include <thread>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace office::remote {
// Replies without objects need no numbers.
struct HandleFreeCodec : ObjectCodec
{
    void write(Writer&, const ObjectRef&) override { throw ProtocolError("no objects here"); }
    ObjectRef read(std::uint64_t, std::string_view) override { throw ProtocolError("no objects here"); }
};
} // namespace office::remote

namespace hosttest {
namespace {

using office::Variant;

Variant get(const office::Handle& h, std::string_view member)
{
    return h.object()->get(member);
}

TEST_F(OfficeTest, TwoProgramsSeeTheSameWorkbookAndCellAndOneOutlivesTheOther)
{
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    officePid(tool);
    auto book = app.Workbooks().Add();
    app.ActiveSheet().Range("A1").setValue("评估");
    app.ActiveSheet().Range("B3").Select();
    {
        shell::RemoteOffice templateTool(options());
        auto same = templateTool.attach();
        EXPECT_EQ(same.ActiveWorkbook().Name(), book.Name());
        EXPECT_EQ(same.ActiveCell().Address(), "$B$3");
        EXPECT_EQ(same.ActiveSheet().Range("A1").Value(), Variant("评估"));
        same.ActiveSheet().Range("A2").setValue(7.5);
    } // the second program exits
    EXPECT_EQ(app.ActiveSheet().Range("A2").Value(), Variant(7.5));
    app.ActiveSheet().Range("A3").setValue("=A2*2");
    EXPECT_EQ(app.ActiveSheet().Range("A3").Value(), Variant(15.0));
}

TEST_F(OfficeTest, TwoProgramsSeeTheSameDocument)
{
    shell::RemoteOffice tool(options());
    EXPECT_FALSE(tool.isWordRunning());
    auto word = tool.createWord();
    officePid(tool);
    EXPECT_TRUE(tool.isWordRunning());
    auto doc = word.Documents().Add();
    word.Selection().TypeText("评估报告");
    {
        shell::RemoteOffice templateTool(options());
        auto same = templateTool.attachWord();
        EXPECT_EQ(same.ActiveDocument().Name(), doc.Name());
        EXPECT_EQ(same.ActiveDocument().Content().Text(), "评估报告\r");
        same.Selection().TypeText("书");
    } // the second program exits; the document stays
    EXPECT_EQ(doc.Content().Text(), "评估报告书\r");
    // A second instance is separate; attaching still gives the first.
    auto other = tool.createWord();
    EXPECT_EQ(other.Documents().Count(), 0);
    EXPECT_EQ(tool.attachWord().ActiveDocument().Name(), doc.Name());
}

TEST_F(OfficeTest, AProgramKilledMidCommandLeavesTheWorkbooksAndEndsItsCommand)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program that will be killed: a workbook, screen updating off, a command running.
        try {
            shell::RemoteOffice program(options());
            auto app = program.create();
            app.Workbooks().Add();
            app.ActiveSheet().Range("A1").setValue("留下");
            program.commandStarts();
            app.setScreenUpdating(false);
            auto held = app.ActiveSheet().Range("A1:C3"); // references it never gives back
            [[maybe_unused]] auto n = ::write(ready[1], "r", 1);
            ::pause();
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ::waitpid(child, nullptr, 0);

    shell::RemoteOffice other(options());
    auto app = other.attach();
    officePid(other);
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_EQ(app.ActiveSheet().Range("A1").Value(), Variant("留下"));
    EXPECT_EQ(get(app, "ScreenUpdating"), Variant(true));
    app.ActiveSheet().Range("A2").setValue("还能改");
    EXPECT_EQ(app.ActiveSheet().Range("A2").Value(), Variant("还能改"));
}

// At the end of a command, also one that failed, the office has screen updating on again.
TEST_F(OfficeTest, ACommandsEndTurnsScreenUpdatingBackOn)
{
    forms::ScriptedUi ui;
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    officePid(tool);
    shell::FixedClock clock{45292.5};
    shell::Context cx(tool, ui, ui, "/opt/weizhou", clock);
    shell::CommandTable commands;
    commands.add("Completes", [](shell::Context& c) { c.attachExcel().setScreenUpdating(false); });
    commands.add("Fails", [](shell::Context& c) {
        c.attachExcel().setScreenUpdating(false);
        c.attachExcel().ActiveSheet(); // no workbook: error 91
    });
    for (const char* name : {"Completes", "Fails"}) {
        commands.run(name, cx);
        EXPECT_EQ(get(app, "ScreenUpdating"), Variant(true)) << name;
    }
    // A program whose first command is the one that connects it announces that command too.
    shell::RemoteOffice other(options());
    shell::Context otherCx(other, ui, ui, "/opt/weizhou", clock);
    commands.run("Completes", otherCx);
    other.isRunning(); // served after its announcements, which get no reply
    EXPECT_EQ(get(app, "ScreenUpdating"), Variant(true));
}

TEST_F(OfficeTest, AnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running a program as another user needs root";
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=+dac_override "
                    "--ambient-caps=+dac_override true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "setpriv cannot run a program as another user here";
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    officePid(tool);
    app.Workbooks().Add();
    struct Case
    {
        const char* name;
        std::string privileges;
        std::string probe;
        std::string expected;
    };
    const std::string pastTheFolder = "--inh-caps=+dac_override --ambient-caps=+dac_override ";
    const Case cases[] = {
        // the folder's mode keeps the socket out of reach
        {"plain other user", "", "", "error 429: ActiveX component can't create object\n"},
        // one that can pass the folder anyway: the office is not this user's, the program declines it
        {"program past the folder", pastTheFolder, "",
         "error 429: ActiveX component can't create object (the office's socket belongs to another user)\n"},
        // and the office closes a bare connection of another user before any call
        {"bare connection past the folder", pastTheFolder, " --raw", "closed\n"},
        {"bare connection of the user", "", " --raw", "answered\n"},
    };
    for (const Case& c : cases) {
        const std::string asUser = c.name == std::string("bare connection of the user")
                                       ? ""
                                       : "setpriv --reuid=65534 --regid=65534 --clear-groups " + c.privileges;
        const std::string command = asUser + WZ_OFFICE_PROBE + std::string(" ") + folder_ + c.probe + " 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    EXPECT_EQ(app.Workbooks().Count(), 1);
}

TEST_F(OfficeTest, TheFolderAndSocketAreTheUsersAlone)
{
    shell::RemoteOffice tool(options());
    tool.create();
    officePid(tool);
    struct stat folder
    {
    }, socket{};
    ASSERT_EQ(::lstat(folder_.c_str(), &folder), 0);
    ASSERT_EQ(::lstat(office::remote::socketPath(folder_).c_str(), &socket), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(folder.st_uid, ::geteuid());
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0077, 0u);
}

TEST_F(OfficeTest, AKilledOfficeFailsEveryLaterCallClearly)
{
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    const pid_t pid = officePid(tool);
    auto sheet = app.Workbooks().Add().ActiveSheet();
    auto cell = sheet.Range("A1");
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(waitGone(pid));

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"write a cell", [&] { cell.setValue(1); }},        {"read a cell", [&] { cell.Value(); }},
        {"read it again", [&] { cell.Value(); }},           {"the sheet", [&] { sheet.Name(); }},
        {"the application", [&] { app.ActiveWorkbook(); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " succeeded";
        } catch (const office::Error& e) {
            EXPECT_EQ(e.number(), 462) << name;
            EXPECT_EQ(e.description(), "The remote server machine does not exist or is unavailable") << name;
        }
    }
    EXPECT_FALSE(tool.isRunning());
    try {
        tool.attach();
        ADD_FAILURE() << "attached to an office that is gone";
    } catch (const office::Error& e) {
        EXPECT_EQ(e.number(), 429);
    }

    // A command meets the failure like any other: it ends, and says nothing of success.
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    shell::Context cx(tool, ui, ui, "/opt/weizhou", clock);
    shell::CommandTable commands;
    commands.add("Write", [&](shell::Context& c) {
        c.attachExcel().ActiveSheet().Range("A1").setValue("x");
        c.ui().msgBox("完成", 0, "提示");
    });
    const auto run = commands.run("Write", cx);
    EXPECT_EQ(run.outcome, shell::CommandRun::Outcome::EndedByFailure);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(OfficeTest, AnInstanceNobodyNeedsEndsAndTheOfficeWithIt)
{
    shell::RemoteOffice tool(options());
    pid_t pid = 0;
    {
        auto first = tool.create();
        pid = officePid(tool);
        auto second = tool.create(); // a separate instance even while one runs
        EXPECT_FALSE(second.is(first));
        EXPECT_TRUE(tool.attach().is(first));
        EXPECT_EQ(second.Workbooks().Count(), 0);
        EXPECT_TRUE(tool.isRunning());
    }
    EXPECT_FALSE(tool.isRunning()); // invisible, no workbook, no reference: gone
    {
        // The collection keeps its application alive, as a reference to a part of it does.
        auto books = tool.create().Workbooks();
        books.Add();
    }
    EXPECT_TRUE(tool.isRunning()); // it holds a workbook
    tool.attach().ActiveWorkbook().Close(false);
    EXPECT_FALSE(tool.isRunning());
    tool.connection()->close();
    EXPECT_TRUE(waitGone(pid)); // no instance and no program: the office ends
}

TEST_F(OfficeTest, OneOfficePerFolderAndANewOneAfterAKill)
{
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    const pid_t first = officePid(tool);
    app.Workbooks().Add();
    // A second office for the same folder leaves at once; the first goes on serving.
    const std::string second = std::string(WZ_OFFICE_PROGRAM) + " --runtime-folder " + folder_;
    EXPECT_EQ(std::system(second.c_str()), 0);
    EXPECT_EQ(app.Workbooks().Count(), 1);
    // Killed, it leaves its socket behind; the next create starts an office that replaces it.
    ::kill(first, SIGKILL);
    ASSERT_TRUE(waitGone(first));
    auto again = tool.create();
    EXPECT_NE(officePid(tool), first);
    EXPECT_EQ(again.Workbooks().Count(), 0);
}

TEST_F(OfficeTest, AnOfficeThatCannotStartIsAClearError)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> command;
        std::string expected;
    };
    const Case cases[] = {
        {"missing program",
         {"/nonexistent/weizhou-office"},
         "ActiveX component can't create object (/nonexistent/weizhou-office: No such file or directory)"},
        {"a program that never listens",
         {"/bin/true"},
         "ActiveX component can't create object (weizhou-office did not answer within 0.3 seconds)"},
        {"a folder that is a file",
         {WZ_OFFICE_PROGRAM},
         "ActiveX component can't create object (the office's folder " + parent_ + "/file is not a folder)"},
    };
    {
        std::ofstream(parent_ + "/file") << "x";
    }
    for (const Case& c : cases) {
        auto o = options();
        o.officeCommand = c.command;
        if (c.command.front() == WZ_OFFICE_PROGRAM) o.folder = parent_ + "/file";
        o.startTimeout = std::chrono::milliseconds(300);
        shell::RemoteOffice tool(o);
        try {
            tool.create();
            ADD_FAILURE() << c.name << ": created";
        } catch (const office::Error& e) {
            EXPECT_EQ(e.number(), 429) << c.name;
            EXPECT_EQ(e.description(), c.expected) << c.name;
        }
    }
}

// The same failing calls give the same error, number and text, in-process and remote.
TEST_F(OfficeTest, FailuresArriveAsTheyAreRaisedInProcess)
{
    office::excel::Office local;
    shell::InProcessOffice inProcess(local);
    shell::RemoteOffice remote(options());
    auto kept = remote.create(); // an instance nobody holds would end at once
    officePid(remote);
    inProcess.create();
    const std::pair<const char*, std::function<void(xl::Application)>> calls[] = {
        {"no active workbook", [](xl::Application a) { a.ActiveSheet().Name(); }},
        {"no such workbook", [](xl::Application a) { a.Workbooks("无.xls").Name(); }},
        {"no such member", [](xl::Application a) { a.object()->get("NoSuchThing"); }},
        {"read-only property", [](xl::Application a) { a.object()->put("Version", Variant("12.0")); }},
        {"bad formula",
         [](xl::Application a) {
             a.Workbooks().Add();
             a.ActiveSheet().Range("A1").setFormula("=SUM(");
         }},
        {"missing file", [](xl::Application a) { a.Workbooks().Open("/nonexistent/项目.xls"); }},
    };
    auto failure = [](const std::function<void(xl::Application)>& call, xl::Application app) {
        try {
            call(app);
        } catch (const office::Error& e) {
            return std::to_string(e.number()) + " " + e.description();
        }
        return std::string("no failure");
    };
    for (const auto& [name, call] : calls) {
        const std::string expected = failure(call, inProcess.attach());
        EXPECT_NE(expected, "no failure") << name;
        EXPECT_EQ(failure(call, remote.attach()), expected) << name;
    }
}

TEST_F(OfficeTest, TheOfficesOwnDialogsAnswerAProgram)
{
    // Without windows the office's own dialogs are the object model's defaults: Cancel, No.
    shell::RemoteOffice tool(options());
    tool.create();
    officePid(tool);
    EXPECT_EQ(tool.officeDialogs().openFile({"", "excel(*.xls), *.xls", "打开"}), std::nullopt);
    EXPECT_EQ(tool.officeDialogs().saveAsFile({"项目.xls", "", ""}), std::nullopt);
    EXPECT_EQ(tool.officeDialogs().confirmReplace("/tmp/项目.xls"), office::ReplaceAnswer::No);
}

TEST_F(OfficeTest, TheCallerAnswersTheOfficesDialogs)
{
    forms::ScriptedUi ui;
    shell::RemoteOffice tool(options(&ui));
    auto app = tool.create();
    officePid(tool);
    ui.answerOpenFile("/data/项目.xls");
    EXPECT_EQ(app.GetOpenFilename("excel(*.xls), *.xls"), Variant("/data/项目.xls"));
    ui.cancelOpenFile();
    EXPECT_EQ(app.GetOpenFilename("excel(*.xls), *.xls"), Variant(false));
    // Nothing queued: the script's own failure arrives, as it would in-process.
    EXPECT_THROW(app.GetOpenFilename("excel(*.xls), *.xls"), forms::ScriptFailure);
    EXPECT_EQ(app.Workbooks().Count(), 0);
}

TEST_F(OfficeTest, AMalformedFrameClosesItsConnectionAndChangesNothing)
{
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    officePid(tool);
    app.Workbooks().Add();
    app.ActiveSheet().Range("A1").setValue(1);

    namespace remote = office::remote;
    auto frames = [](auto build) {
        remote::Writer w;
        build(w);
        return w.bytes();
    };
    const std::string hello = frames([](remote::Writer& w) {
        w.begin(remote::MessageType::Hello);
        w.u32(remote::kProtocolVersion);
        w.u32(0);
        w.end();
    });
    const std::pair<const char*, std::string> cases[] = {
        {"zero length", std::string(4, '\0')},
        {"longer than any frame", std::string("\0\0\0\x10", 4)},
        {"a call before the greeting", frames([](remote::Writer& w) {
             w.begin(remote::MessageType::Attach);
             w.text("Excel.Application");
             w.end();
         })},
        {"an unknown message", hello + std::string("\1\0\0\0\xC8", 5)},
        {"a release of what it does not hold", hello + frames([](remote::Writer& w) {
                                                   w.begin(remote::MessageType::Release);
                                                   w.u64(1);
                                                   w.u32(1);
                                                   w.end();
                                               })},
        {"a call of an object it does not hold", hello + frames([](remote::Writer& w) {
                                                     w.begin(remote::MessageType::Invoke);
                                                     w.objectValue(77, "Range");
                                                     w.u8(2);
                                                     w.text("Delete");
                                                     w.args({});
                                                     w.u8(0);
                                                     w.end();
                                                 })},
        {"a value cut short", hello + std::string("\x05\0\0\0\x0A\x06\xFF\xFF\xFF", 9)},
    };
    for (const auto& [name, bytes] : cases) {
        remote::Fd fd = remote::connectTo(remote::socketPath(folder_));
        ASSERT_TRUE(fd) << name;
        timeval timeout{5, 0};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ASSERT_TRUE(remote::sendAll(fd.get(), bytes)) << name;
        // Whatever the greeting got, the connection ends.
        char buf[256];
        ssize_t got;
        while ((got = ::recv(fd.get(), buf, sizeof buf, 0)) > 0) {
        }
        EXPECT_EQ(got, 0) << name << ": the office kept the connection open";
    }
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_EQ(app.ActiveSheet().Range("A1").Value(), Variant(1.0));
}

// Frames arrive as the socket delivers them: one cut into single bytes, two in one write.
TEST_F(OfficeTest, FramesAreServedWholeHoweverTheyArrive)
{
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    officePid(tool);
    namespace remote = office::remote;
    remote::Writer w;
    w.begin(remote::MessageType::Hello);
    w.u32(remote::kProtocolVersion);
    w.u32(0);
    w.end();
    const std::string hello = w.bytes();
    w.clear();
    for (int i = 0; i < 2; ++i) {
        w.begin(remote::MessageType::IsRunning);
        w.text("Excel.Application");
        w.end();
    }
    remote::Fd fd = remote::connectTo(remote::socketPath(folder_));
    ASSERT_TRUE(fd);
    for (char b : hello) {
        ASSERT_TRUE(remote::sendAll(fd.get(), std::string(1, b)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(remote::sendAll(fd.get(), w.bytes()));
    remote::HandleFreeCodec codec;
    std::vector<Variant> answers;
    for (int i = 0; i < 3; ++i) {
        auto frame = remote::readFrame(fd.get());
        ASSERT_TRUE(frame) << i;
        answers.push_back(remote::decodeReply(*frame, codec).value);
    }
    EXPECT_EQ(answers, (std::vector<Variant>{Variant("weizhou-office"), Variant(true), Variant(true)}));
}

// Whether the office has closed the connection.
bool closedByOffice(int fd)
{
    char c;
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Bytes sent on the connection that the office has not read yet (none once it closed it).
int unreadBytes(int fd)
{
    int n = 0;
    return ::ioctl(fd, SIOCOUTQ, &n) == 0 ? n : -1;
}

// Waits up to `limit` for `done`; whether it came.
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Programs that each announce the largest frame and stop just short of its end hold what the
// office allows of unfinished frames; a program that connected earlier and sends an ordinary
// call is still answered, and keeps its connection.
TEST_F(OfficeTest, ProgramsHoldingUnfinishedFramesDoNotLockOthersOut)
{
    shell::RemoteOffice tool(options());
    auto app = tool.create();
    officePid(tool);
    app.Workbooks().Add();
    namespace remote = office::remote;
    std::string hog(4 + remote::kMaxFrame - 16, 'x');
    for (int k = 0; k < 4; ++k)
        hog[static_cast<std::size_t>(k)] = static_cast<char>((remote::kMaxFrame >> (8 * k)) & 0xFF);
    std::vector<remote::Fd> hogs;
    for (int i = 0; i < 8; ++i) {
        hogs.push_back(remote::connectTo(remote::socketPath(folder_)));
        ASSERT_TRUE(hogs.back()) << i;
        remote::sendAll(hogs.back().get(), hog); // fails once the office has closed this one
    }
    // The office has taken every byte, or closed the connection that sent it, before the call.
    ASSERT_TRUE(eventually([&] {
        return std::all_of(hogs.begin(), hogs.end(),
                           [](const remote::Fd& fd) { return unreadBytes(fd.get()) == 0; });
    })) << "the office left bytes of the frames unread";
    EXPECT_EQ(app.Workbooks().Count(), 1) << "the earlier program's call is answered";
    app.Workbooks().Add();
    EXPECT_EQ(app.Workbooks().Count(), 2) << "and its connection stays open";
    // Four such frames fill the office's bound: the other four are closed.
    const auto closed = [&] {
        return std::count_if(hogs.begin(), hogs.end(),
                             [](const remote::Fd& fd) { return closedByOffice(fd.get()); });
    };
    EXPECT_TRUE(eventually([&] { return closed() >= 4; }, std::chrono::seconds(10)))
        << "the office holds " << 8 - closed() << " of eight frames of 64 MiB";
}

TEST(RuntimeFolder, IsMadePrivateOrRefused)
{
    char tmpl[] = "/tmp/wz-folder-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string base = tmpl;
    ::mkdir((base + "/open").c_str(), 0755);
    ::mkdir((base + "/real").c_str(), 0700);
    ::symlink((base + "/real").c_str(), (base + "/link").c_str());
    {
        std::ofstream(base + "/file") << "x";
    }
    const bool root = ::geteuid() == 0;
    if (root) {
        ::mkdir((base + "/theirs").c_str(), 0700);
        [[maybe_unused]] int rc = ::chown((base + "/theirs").c_str(), 65534, 65534);
    }
    struct Case
    {
        std::string name;
        bool accepted;
    };
    std::vector<Case> cases = {{"missing", true}, {"open", true}, {"link", false}, {"file", false}};
    if (root) cases.push_back({"theirs", false});
    for (const Case& c : cases) {
        const std::string folder = base + "/" + c.name;
        if (!c.accepted) {
            EXPECT_THROW(office::remote::prepareRuntimeFolder(folder), office::remote::RuntimeFolderError)
                << c.name;
            continue;
        }
        EXPECT_NO_THROW(office::remote::prepareRuntimeFolder(folder)) << c.name;
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << c.name;
    }
    std::filesystem::remove_all(base);
}

TEST(RuntimeFolder, LivesUnderTheRuntimeFolderOrTheHomeNeverTheTemporaryFolder)
{
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(office::remote::defaultRuntimeFolder(), "/run/user/1000/weizhou-office");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("HOME", "/home/评估", 1);
    EXPECT_EQ(office::remote::defaultRuntimeFolder(), "/home/评估/.weizhou-office");
}

} // namespace
} // namespace hosttest
