#pragma once

#include "common/TolerantXErrors.h"

#include <gtest/gtest.h>

// A test that needs the run's X server (xvfb-run): X errors are logged, not fatal, and the
// test is skipped when no display can be opened.
class OnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        xtest::installTolerantErrorHandler();

        if (! xtest::displayAvailable())
            GTEST_SKIP() << "no X display";
    }
};
