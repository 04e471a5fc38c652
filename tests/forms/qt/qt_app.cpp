#include "qt_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("WZ_SCREENSHOT_DIR"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override
    {
        forms::testing::flushDeletes();
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "test_forms_qt";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns the environments it is given.
const auto* const environment = ::testing::AddGlobalTestEnvironment(std::make_unique<QtEnvironment>().release());

} // namespace
