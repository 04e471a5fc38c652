// A stand-in for the office process's main while it is built elsewhere: opens workbooks in an
// in-process office and shows them in the office's windows, or prints a sheet.
//
//   office_windows_tool show FILE… [--sheet NAME] [--cell A1] [--png OUT.png]
//       the windows of the files; with --png, a picture of the active window, then exit
//   office_windows_tool print FILE SHEET FOLDER
//       Worksheets(SHEET).PrintOut to a PDF in FOLDER; prints the number of pages
//   office_windows_tool preview FILE SHEET OUT.png
//       Worksheets(SHEET).PrintPreview, photographed and closed

#include "office/calc/pagination.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/excel/workbook.h"
#include "office/host/windows/grid_view.h"
#include "office/host/windows/office_windows.h"
#include "office/host/windows/qt_dialogs.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <iostream>
#include <string>
#include <vector>

using namespace office;

namespace {

int usage()
{
    std::cerr << "usage: office_windows_tool show FILE... [--sheet NAME] [--cell A1] [--png OUT.png]\n"
                 "       office_windows_tool print FILE SHEET FOLDER\n"
                 "       office_windows_tool preview FILE SHEET OUT.png\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();

    auto host = std::make_shared<windows::QtDialogHost>();
    excel::OfficeServices services;
    services.dialogs = host;
    excel::Office office(services);
    host->setOffice(&office);
    auto app = office.create();
    xl::Application x(app);

    try {
        if (args[0] == "print" && args.size() == 4) {
            host->settings().toPdf = true;
            host->settings().pdfFolder = QString::fromStdString(args[3]);
            x.Workbooks().Open(args[1]);
            xl::Worksheet sheet = x.Worksheets(args[2]);
            const auto& model = app->activeWorkbook()->model();
            std::cout << "pages " << calc::paginate(*model.findSheet(args[2])).pageCount() << "\n";
            sheet.PrintOut();
            std::cout << "pdf " << host->lastPdf().toStdString() << "\n";
            return 0;
        }
        if (args[0] == "preview" && args.size() == 4) {
            x.Workbooks().Open(args[1]);
            const QString png = QString::fromStdString(args[3]);
            QTimer::singleShot(2000, [png] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    dialog->grab().save(png);
                    dialog->close();
                }
            });
            x.Worksheets(args[2]).PrintPreview();
            return 0;
        }
        if (args[0] != "show")
            return usage();
        std::string sheet, cell, png;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--sheet" && i + 1 < args.size())
                sheet = args[++i];
            else if (args[i] == "--cell" && i + 1 < args.size())
                cell = args[++i];
            else if (args[i] == "--png" && i + 1 < args.size())
                png = args[++i];
            else
                x.Workbooks().Open(args[i]);
        }
        if (!sheet.empty())
            x.Worksheets(sheet).Activate();
        if (!cell.empty())
            x.ActiveSheet().Range(cell).Select();
        app->setVisible(true);
        auto shown = windows::showOfficeWindows(office);
        if (png.empty())
            return QApplication::exec();
        QTimer::singleShot(1500, [&] {
            auto* window = shown->windowOf(*app->activeWorkbook());
            if (window) {
                window->grid().scrollTo(app->activeWorkbook()->model().activeSheet().view().activeCell);
                window->grab().save(QString::fromStdString(png));
            }
            QApplication::quit();
        });
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::cerr << "office_windows_tool: " << e.what() << "\n";
        return 1;
    }
}
