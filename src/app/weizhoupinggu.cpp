// The main program. The office process and the main window come later; for now it says what the
// build contains and where to try it.
#include <cstdio>

int main()
{
    std::puts("苇舟评估 Ver 4.0");
    std::puts("This build holds the office stand-in in-process (spreadsheet engine, formulas, the");
    std::puts("spreadsheet object model, xlsx files), the forms toolkit with its Qt renderer, the");
    std::puts("project templates (in the program folder beside this program) and the workbook and");
    std::puts("detail-table commands.");
    std::puts("The office process, its windows and the main window are not built yet: commands run");
    std::puts("through the scenario runner, build/tests/tools/scenario/scenario FILE (see");
    std::puts("tests/scenarios/README.md).");
    return 0;
}
