#pragma once

#include "HostWindow.h"
#include "PluginInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace clap_test
{
/** A plug-in instance with its gui extension and a host window on the X display to embed into. */
class GuiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (instance.isInitialised());
        ASSERT_NE (instance.gui, nullptr);

        // Without a display there is nothing to embed into; with one named, failing to reach
        // it is a fault of the run, not a reason to pass quietly.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";

        ASSERT_TRUE (hostWindow.exists()) << "cannot open the X display " << std::getenv ("DISPLAY");
    }

    TestHost host;
    PluginInstance instance{ host };
    HostWindow hostWindow;
};
} // namespace clap_test
