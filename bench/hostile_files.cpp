// hostile_files DIR: writes the hostile files of hostile_files.h into DIR, to open them in a
// running office by hand (its open times, its peak memory).
#include "hostile_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostile_files DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        std::printf("%s: %zu bytes\n", (dir / name).c_str(), bytes.size());
    };
    write("nested-fields.docx", hostile::nestedFields(300'000));
    write("unmatched-bookmark-ends.docx", hostile::unmatchedBookmarkEnds(100'000));
    write("large-pictures.docx", hostile::largePictures(4, 255u << 20));
    write("spread-shared-formula.xlsx", hostile::spreadSharedFormula(2'000, 20'000));
    return 0;
}
