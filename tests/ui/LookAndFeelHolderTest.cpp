/*
 * Checks lu::getSharedLookAndFeel. While any returned pointer lives, every call yields the same
 * holder, and its lookAndFeel is JUCE's default, so new components pick it up. When the last
 * pointer is released, the default reverts to one that is not a LucellLookAndFeel, and a later
 * call builds and installs a new holder.
 */
#include "ui/DefaultLookAndFeelHolder.h"

#include <gtest/gtest.h>

namespace
{

bool defaultIsLucell()
{
    return dynamic_cast<lu::LucellLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}

// Two editors of one process: one look-and-feel while either is open, JUCE's own when both close.
TEST (SharedLookAndFeel, IsSharedByTwoEditorsAndResetWhenBothClose)
{
    auto first = lu::getSharedLookAndFeel();
    auto second = lu::getSharedLookAndFeel();

    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first.get(), second.get());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->lookAndFeel);

    juce::TextButton control;
    // The button never had a look-and-feel set, so it reports whatever JUCE's default currently
    // is.
    EXPECT_EQ (&control.getLookAndFeel(), &second->lookAndFeel);

    first.reset();
    EXPECT_EQ (&control.getLookAndFeel(), &second->lookAndFeel);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lookAndFeel);

    second.reset();
    EXPECT_FALSE (defaultIsLucell());
    EXPECT_FALSE (dynamic_cast<lu::LucellLookAndFeel*> (&control.getLookAndFeel()) != nullptr);
}

TEST (SharedLookAndFeel, AnEditorOpenedLaterGetsAFreshInstance)
{
    auto earlier = lu::getSharedLookAndFeel();
    earlier.reset();
    EXPECT_FALSE (defaultIsLucell());

    auto later = lu::getSharedLookAndFeel();
    EXPECT_TRUE (defaultIsLucell());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &later->lookAndFeel);
}

} // namespace
