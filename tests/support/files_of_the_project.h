#pragma once
// Where the project's files lie, for tests that read files beside their sources or in the shared
// folder (the oracles, lo-recalc). CTest says where the sources are (WZ_SOURCE_DIR); __FILE__ is
// no guide, as the compiler cache makes it relative to the build folder. Run by hand, the test
// looks up from the folder it runs in.

#include <cstdlib>
#include <filesystem>

namespace testsupport {

inline std::filesystem::path sourceDir()
{
    if (const char* source = std::getenv("WZ_SOURCE_DIR")) return source;
    namespace fs = std::filesystem;
    for (fs::path up = fs::current_path(); !up.empty() && up != up.parent_path(); up = up.parent_path())
        if (fs::exists(up / "tests" / "scenarios" / "README.md")) return up;
    return fs::current_path();
}

// A file or folder of the shared folder, which lies beside the project or beside the folder of
// work trees; empty when there is none.
inline std::filesystem::path sharedPath(const std::filesystem::path& relative)
{
    namespace fs = std::filesystem;
    for (fs::path up = fs::absolute(sourceDir()); !up.empty() && up != up.parent_path();
         up = up.parent_path())
        if (fs::exists(up / "shared" / relative)) return up / "shared" / relative;
    return {};
}

} // namespace testsupport
