#pragma once

#include "ui/LucellLookAndFeel.h"

#include <memory>

namespace lu
{

/** Owns the shared look-and-feel and installs it as JUCE's default for as long as it lives. */
struct DefaultLookAndFeelHolder
{
    DefaultLookAndFeelHolder();
    ~DefaultLookAndFeelHolder();

    LucellLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (DefaultLookAndFeelHolder)
};

/** The process's one holder, made when the first caller asks and destroyed with the last
    pointer; never empty. Call on the message thread. */
std::shared_ptr<DefaultLookAndFeelHolder> getSharedLookAndFeel();

} // namespace lu
