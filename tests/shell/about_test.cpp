#include "fixture.h"

#include "shell/about.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using shelltest::World;

struct AboutBox : ::testing::Test
{
    World w;
    std::vector<std::string> started, opened;
    bool startWorks = true;

    shell::AboutServices services(std::string storeText)
    {
        return {platform::KeyValueStore::fromText(storeText),
                [this](const std::vector<std::string>& c) {
                    started.push_back(c.at(0));
                    return startWorks;
                },
                [this](const std::string& address) { opened.push_back(address); }};
    }
};

TEST_F(AboutBox, ThereIsOnlyEverOneAndItsLinkOpensTheHomePage)
{
    shell::ShowAbout(w.cx, services(""));
    auto* box = w.ui.find<shell::frmAbout>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption(), "关于 苇舟资产评估系统");
    EXPECT_EQ(box->Label1.caption(), "主页：" + std::string(shell::kHomePage));
    EXPECT_EQ(box->startUpPosition(), forms::StartUpPosition::CenterOwner);
    EXPECT_EQ(box->picture(), shell::kAboutBackground);
    EXPECT_EQ(box->Picture1.picture(), shell::kProductPicture);
    shell::ShowAbout(w.cx, services(""));
    EXPECT_EQ(w.ui.find<shell::frmAbout>(), box);
    w.ui.click(box->Label1);
    EXPECT_EQ(opened, std::vector<std::string>{std::string(shell::kHomePage)});
    w.ui.click(box->cmdOK);
    EXPECT_EQ(w.ui.find<shell::frmAbout>(), nullptr);
}

TEST_F(AboutBox, SystemInformationComesFromTheStoreOrIsNotAvailable)
{
    // a folder that holds the program, and one that does not
    const auto folder = std::filesystem::temp_directory_path() / ("wz-about-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "empty");
    std::ofstream(folder / "msinfo") << "#!/bin/sh\n";
    struct Case
    {
        const char* what;
        std::string store;
        bool startWorks;
        std::string started; // "" when nothing was started
    };
    const Case cases[] = {
        {"the path is started unchanged, unchecked", "[Shared Tools\\MSINFO]\nPATH=/no/such/sysinfo\n", true,
         "/no/such/sysinfo"},
        {"section and value names are case-blind", "[shared tools\\msinfo]\npath = /usr/bin/x\n", true,
         "/usr/bin/x"},
        {"the folder holds the program", "[Shared Tools Location]\nMSINFO=" + folder.string() + "\n", true,
         (folder / "msinfo").string()},
        {"the folder does not hold it",
         "[Shared Tools Location]\nMSINFO=" + (folder / "empty").string() + "\n", true, ""},
        {"nothing in the store", "", true, ""},
        {"the program fails to start", "[Shared Tools\\MSINFO]\nPATH=/usr/bin/x\n", false, "/usr/bin/x"},
    };
    for (const auto& c : cases) {
        World fresh;
        started.clear();
        startWorks = c.startWorks;
        shell::ShowAbout(fresh.cx, services(c.store));
        auto* box = fresh.ui.find<shell::frmAbout>();
        ASSERT_NE(box, nullptr);
        if (c.started.empty() || !c.startWorks) fresh.ui.answerMsgBox(forms::vbOK);
        fresh.ui.click(box->cmdSysInfo);
        EXPECT_EQ(started,
                  c.started.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.started})
            << c.what;
        const bool told = c.started.empty() || !c.startWorks;
        EXPECT_EQ(fresh.ui.messages(),
                  told ? std::vector<std::string>{"此时系统信息不可用"} : std::vector<std::string>{})
            << c.what;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
