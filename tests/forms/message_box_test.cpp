#include "forms/message_box.h"

#include "forms/constants.h"
#include "office/automation/error.h"
#include "office/automation/dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace forms;

TEST(MsgBoxStyle, ButtonsDefaultEscapeAndIcon)
{
    struct Case {
        const char* name;
        int style;
        std::vector<int> buttons;
        int defaultResult;
        std::optional<int> escape;
        MsgIcon icon;
    };
    const std::vector<Case> cases = {
        {"plain", vbOKOnly, {vbOK}, vbOK, vbOK, MsgIcon::None},
        {"confirm", vbOKCancel | vbInformation, {vbOK, vbCancel}, vbOK, vbCancel, MsgIcon::Information},
        {"question", vbYesNo | vbQuestion, {vbYes, vbNo}, vbYes, std::nullopt, MsgIcon::Question},
        {"No by default", vbYesNo | vbQuestion | vbDefaultButton2, {vbYes, vbNo}, vbNo, std::nullopt, MsgIcon::Question},
        {"three", vbYesNoCancel | vbExclamation | vbDefaultButton3, {vbYes, vbNo, vbCancel}, vbCancel, vbCancel,
         MsgIcon::Exclamation},
        {"default beyond the buttons", vbOKCancel | vbDefaultButton3, {vbOK, vbCancel}, vbOK, vbCancel, MsgIcon::None},
        {"abort", vbAbortRetryIgnore | vbCritical, {vbAbort, vbRetry, vbIgnore}, vbAbort, std::nullopt,
         MsgIcon::Critical},
        {"retry", vbRetryCancel | vbDefaultButton2, {vbRetry, vbCancel}, vbCancel, vbCancel, MsgIcon::None},
        {"modality bits are ignored", vbOKOnly | vbSystemModal | vbExclamation, {vbOK}, vbOK, vbOK, MsgIcon::Exclamation},
    };
    for (const auto& k : cases) {
        const auto layout = msgBoxLayout(k.style);
        EXPECT_EQ(layout.buttons, k.buttons) << k.name;
        EXPECT_EQ(layout.defaultResult, k.defaultResult) << k.name;
        EXPECT_EQ(layout.escapeResult, k.escape) << k.name;
        EXPECT_EQ(layout.icon, k.icon) << k.name;
    }
}

TEST(MsgBoxStyle, UnknownButtonsOrIconAreAnInvalidCall)
{
    for (int style : {6, 15, 80, 112}) {
        try {
            msgBoxLayout(style);
            ADD_FAILURE() << style;
        } catch (const office::Error& e) {
            EXPECT_EQ(e.number(), office::err::InvalidProcedureCall) << style;
        }
    }
}

TEST(MsgBoxStyle, TheApplicationTitleStandsInForAMissingOne)
{
    EXPECT_EQ(titleOrAppTitle(std::nullopt), "苇舟评估 Ver 4.0");
    EXPECT_EQ(titleOrAppTitle("提示"), "提示");
    EXPECT_EQ(titleOrAppTitle(""), "");
}

TEST(FileFilter, SplitsDescriptionAndPatternPairs)
{
    using office::FileFilter;
    struct Case {
        const char* text;
        std::vector<FileFilter> filters;
    };
    const std::vector<Case> cases = {
        {"excel(*.xls), *.xls", {{"excel(*.xls)", "*.xls"}}},
        {"工作表 (*.xls), *.xls", {{"工作表 (*.xls)", "*.xls"}}},
        {"Excel (*.xls; *.xlsx), *.xls; *.xlsx, All (*.*), *.*",
         {{"Excel (*.xls; *.xlsx)", "*.xls; *.xlsx"}, {"All (*.*)", "*.*"}}},
        {"Text (a, b), *.txt", {{"Text (a, b)", "*.txt"}}},
        {"Only a description", {{"Only a description", "*.*"}}},
        {"", {}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(office::parseFileFilter(k.text), k.filters) << k.text;
}
