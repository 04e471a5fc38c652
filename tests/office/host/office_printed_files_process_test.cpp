// weizhou-office on a display, printing to PDF files: a program's command that prints ends with one
// message for all the files it wrote, shown by the office once the command has ended. Runs under
// an X server (Xvfb) and openbox of its own, skipped where they are missing.

#include "desktop_fixture.h"

#include <filesystem>
#include <sstream>

namespace hosttest {

namespace {

class PrintedFilesTest : public OfficeDesktopTest
{
  protected:
    PrintedFilesTest() : OfficeDesktopTest({}) {}

    // The office's message boxes on the screen (titled by the office's name alone).
    static std::size_t officeBoxes()
    {
        std::istringstream lines(
            testsupport::commandOutput("xdotool search --onlyvisible --name '^苇舟办公$' 2>/dev/null"));
        std::size_t n = 0;
        for (std::string id; std::getline(lines, id);)
            n += !id.empty();
        return n;
    }

    std::size_t pdfCount() const
    {
        std::size_t n = 0;
        for (const auto& f : std::filesystem::directory_iterator(pdfs_))
            n += f.path().extension() == ".pdf";
        return n;
    }
};

} // namespace

TEST_F(PrintedFilesTest, AProgramsPrintingEndsWithOneMessage)
{
    shell::RemoteOffice program(windowedOptions());
    auto app = program.create();
    officePid(program);
    auto book = app.Workbooks().Add();
    app.setVisible(true);
    ASSERT_FALSE(shownWindow(book.Name()).empty()) << book.Name();
    book.Worksheets().Add();
    for (long i = 1; i <= 2; ++i)
        book.Worksheets(i).Range("A1").setValue("现金");

    program.commandStarts();
    for (long i = 1; i <= 2; ++i)
        book.Worksheets(i).PrintOut();
    EXPECT_EQ(pdfCount(), 2u);
    program.commandEnds(false);

    std::size_t boxes = 0;
    for (int i = 0; i < 100 && boxes == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        boxes = officeBoxes();
    }
    EXPECT_EQ(boxes, 1u) << "one message for the command's two files";
}

} // namespace hosttest
