/*
 * Checks the fixed choice lists behind the processor's choice parameters and the note-division
 * table. Each getter must hand back one shared list with a known size and known first and last
 * items. The note-division texts must sit at the indices whose lengths noteDivisionToQuarters
 * gives. Out-of-range division indices take the length of the nearest end of the table.
 */
#include "processor/ChoiceLists.h"

#include <gtest/gtest.h>

namespace
{
// get points at one of the list getters; calling it twice lets the test compare the addresses of
// the lists returned.
struct ListCase
{
    const char* name;
    const juce::StringArray& (*get)();
    int size;
    const char* first;
    const char* last;
};

class ChoiceListTest : public ::testing::TestWithParam<ListCase>
{
};
} // namespace

TEST_P (ChoiceListTest, IsOneSharedListWithItsItems)
{
    const auto& c = GetParam();
    const auto& list = c.get();
    // Two calls give the same address only if the getter returns one list that lives on, not a new
    // list each time.
    EXPECT_EQ (&list, &c.get());
    ASSERT_EQ (list.size(), c.size);
    EXPECT_EQ (list[0], juce::String (c.first));
    EXPECT_EQ (list[list.size() - 1], juce::String (c.last));
}

// The name field labels each instantiated case, so a failure names the list, such as "division".
INSTANTIATE_TEST_SUITE_P (
    AllLists, ChoiceListTest,
    ::testing::Values (ListCase { "source", getTriggerSourceChoices, 4, "Sidechain", "SC + MIDI" },
                       ListCase { "detMode", getDetectionModeChoices, 2, "Transient", "Sustained" },
                       ListCase { "lenMode", getLengthModeChoices, 5, "Fine 50ms", "Sync" },
                       ListCase { "division", getNoteDivisionChoices, 18, "1/1", "1/32T" },
                       ListCase { "stereo", getStereoModeChoices, 3, "Stereo", "Side" },
                       ListCase { "solo", getBandSoloChoices, 4, "Off", "High" },
                       ListCase { "carrier", getRingCarrierChoices, 2, "Sidechain", "SC Rectified" },
                       ListCase { "bands", getBandNames, 4, "FULL", "HIGH" }),
    [] (const auto& info) { return std::string (info.param.name); });

// The divisions come in threes, plain, dotted and triplet, so 1/4 at index 6 is followed by 1/4.
// and 1/4T, and the next plain value, 1/8, is at index 9, putting 1/16 at 12.
TEST (NoteDivisions, TextsMatchTheirLengths)
{
    const auto& texts = getNoteDivisionChoices();
    EXPECT_EQ (texts[6], "1/4");
    EXPECT_EQ (texts[7], "1/4.");
    EXPECT_EQ (texts[8], "1/4T");
    EXPECT_EQ (texts[12], "1/16");
}

namespace
{
struct DivisionCase
{
    int division;
    double quarters;
};

class NoteDivisionTest : public ::testing::TestWithParam<DivisionCase>
{
};
} // namespace

TEST_P (NoteDivisionTest, LengthInQuarters)
{
    EXPECT_DOUBLE_EQ (noteDivisionToQuarters (GetParam().division), GetParam().quarters);
}

// Each dotted length is 1.5 times its plain one, such as 6 quarters at index 1 from 4 at index 0.
// Each triplet is two thirds of it, such as 8/3 at index 2. Index -3 takes the 4 quarters of index
// 0, and index 40 the 1/12 of index 17.
INSTANTIATE_TEST_SUITE_P (
    Table, NoteDivisionTest,
    ::testing::Values (DivisionCase { 0, 4.0 }, DivisionCase { 1, 6.0 }, DivisionCase { 2, 8.0 / 3.0 },
                       DivisionCase { 5, 4.0 / 3.0 }, DivisionCase { 6, 1.0 }, DivisionCase { 7, 1.5 },
                       DivisionCase { 8, 2.0 / 3.0 }, DivisionCase { 11, 1.0 / 3.0 },
                       DivisionCase { 13, 0.375 }, DivisionCase { 14, 1.0 / 6.0 },
                       DivisionCase { 16, 0.1875 }, DivisionCase { 17, 1.0 / 12.0 },
                       DivisionCase { -3, 4.0 }, DivisionCase { 40, 1.0 / 12.0 }));
