#pragma once

#include <gtest/gtest.h>

#include <ostream>

/** A case of the host tests that restore a state holding a text that reads as NaN for every
    parameter's value, into a fresh instance (each parameter already at its default, so the
    restore changes no value) or into one whose parameters were all moved off their defaults.
*/
struct StoredNaNText
{
    const char* text;
    bool targetMoved;
};

inline void PrintTo (const StoredNaNText& stored, std::ostream* out)
{
    *out << '"' << stored.text << '"' << (stored.targetMoved ? " into a changed instance" : " into a fresh instance");
}

inline auto storedNaNTexts()
{
    return ::testing::Values (StoredNaNText{ "nan", false }, StoredNaNText{ "NaN", false }, StoredNaNText{ "nan", true },
                              StoredNaNText{ "NaN", true });
}
