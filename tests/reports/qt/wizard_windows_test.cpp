// The refresh wizards drawn by the Qt renderer: kept above other windows, the help picture loaded,
// the help button where each wizard puts it. With WZ_SCREENSHOT_DIR set, pictures of both wizards
// over another window and of their help texts, for a person to look at. Keeping a window on top is
// the window manager's work, so run one inside the virtual display:
//   WZ_SCREENSHOT_DIR=/tmp/wz-shots xvfb-run -a sh -c 'openbox & sleep 1; build/tests/test_reports_qt'
#include "forms/qt/message_boxes.h"
#include "forms/qt/qt_app.h"
#include "forms/qt/qt_ui.h"
#include "reports/refresh_wizards.h"
#include "reports/report_world.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString shotDir()
{
    const char* dir = std::getenv("WZ_SCREENSHOT_DIR");
    return dir ? QString::fromLocal8Bit(dir) : QString();
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

void saveScreen(const QString& file)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QDir(shotDir()).filePath(file))) << file.toStdString();
}

template <class Wizard>
void showOverAnotherWindow(void (*show)(shell::Context&), bool inFrame, const QString& file)
{
    SCOPED_TRACE(file.toStdString());
    reporttest::World w;
    forms::qt::QtUi ui;
    shell::Context cx{w.connection, ui, w.ui, WZ_PROGRAM_DIR, w.clock};

    QLabel other(QString::fromUtf8("另一个窗口：评估项目表"));
    other.setAlignment(Qt::AlignCenter);
    other.setGeometry(0, 0, 640, 400);
    other.show();
    settle();
    show(cx);
    auto* wizard = ui.find<Wizard>();
    ASSERT_NE(wizard, nullptr);
    QWidget* window = ui.windowOf(*wizard);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    window->move(120, 100);

    QPushButton* help = nullptr;
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->toolTip() == QString::fromUtf8("详细帮助信息")) help = b;
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->icon().isNull()) << "the help picture loads";
    EXPECT_TRUE(help->text().isEmpty());
    EXPECT_EQ(help->parentWidget() == window, !inFrame) << "the help button sits on the form or in the frame";

    other.raise();
    other.activateWindow();
    settle();
    if (!shotDir().isEmpty()) {
        QDir().mkpath(shotDir());
        saveScreen(file);
        const auto box = forms::qt::makeMessageBox(
            wizard->helpText(), forms::vbOKOnly,
            std::string(wizard->caption() == "报告刷新向导" ? "刷新报告方式详解" : "刷新说明方式详解"));
        box->show();
        settle();
        saveScreen("help-" + file);
        box->hide();
    }
    wizard->unload();
    settle();
}

TEST(RefreshWizardWindows, AboveOtherWindowsWithTheHelpPicture)
{
    showOverAnotherWindow<reports::ReportRefreshWizard>(reports::ShowReportRefreshWizard, false,
                                                        "report-wizard.png");
    showOverAnotherWindow<reports::DescriptionRefreshWizard>(reports::ShowDescriptionRefreshWizard, true,
                                                             "description-wizard.png");
}

} // namespace
