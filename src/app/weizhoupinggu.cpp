// The main program. The office process and the main window come later; for now it says what the
// build contains.
#include <cstdio>

int main()
{
    std::puts("苇舟评估 Ver 4.0");
    std::puts("This build holds the automation core (values, late-bound objects, the VB runtime).");
    std::puts("The office stand-in and the main window are not built yet.");
    return 0;
}
