/*
 * Tests qclap::copyBounded, which copies a C string into a fixed buffer. It cuts the copy to one
 * byte less than the capacity and terminates it, writes an empty string for null, and writes
 * nothing at capacity zero. It never splits a UTF-8 character.
 */
#include "plugin/clap/BoundedCopy.h"

#include <gtest/gtest.h>

#include <cstring>

namespace wrapper_test
{
TEST (BoundedCopy, CutsToTheCapacityAndTerminates)
{
    char buffer[4];
    std::memset (buffer, 'x', sizeof (buffer));
    qclap::copyBounded (buffer, sizeof (buffer), "hello");
    EXPECT_STREQ (buffer, "hel");

    qclap::copyBounded (buffer, sizeof (buffer), "abc");
    EXPECT_STREQ (buffer, "abc");

    qclap::copyBounded (buffer, sizeof (buffer), nullptr);
    EXPECT_STREQ (buffer, "");
}

TEST (BoundedCopy, NeverWritesIntoAZeroCapacity)
{
    char guard = 'g';
    qclap::copyBounded (&guard, 0, "text");
    EXPECT_EQ (guard, 'g');
}

TEST (BoundedCopy, DropsAMultiByteCharacterThatDoesNotFitWhole)
{
    char buffer[4];
    qclap::copyBounded (buffer, sizeof (buffer), "a\xc3\xa9z"); // "aéz": é needs two bytes
    EXPECT_STREQ (buffer, "a\xc3\xa9");

    // With capacity 3 only two bytes and the terminator fit, so the two-byte character after 'a'
    // is dropped whole.
    qclap::copyBounded (buffer, 3, "a\xc3\xa9z");
    EXPECT_STREQ (buffer, "a");

    qclap::copyBounded (buffer, sizeof (buffer), "ab\xe2\x82\xac"); // "ab€": € needs three
    EXPECT_STREQ (buffer, "ab");
}
} // namespace wrapper_test
