/*
 * Looks up embedded resources by exact name and turns them into images or typefaces. findResource
 * scans the name list for an exact string match before it asks BinaryData for the bytes. Both
 * loaders depend on its null return to produce an empty result.
 */
#include "ui/Resources.h"

#include "BinaryData.h"

#include <cstring>

namespace lu
{

namespace
{
    bool isEmbeddedName (const char* name)
    {
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            if (std::strcmp (BinaryData::namedResourceList[i], name) == 0)
                return true;

        return false;
    }
} // namespace

const char* findResource (const char* name, int& size)
{
    // size is cleared first, so callers see 0 on every path that fails.
    size = 0;

    if (name == nullptr || *name == 0 || ! isEmbeddedName (name))
        return nullptr;

    return BinaryData::getNamedResource (name, size);
}

juce::Image loadImageResource (const char* name)
{
    int size = 0;

    if (const auto* data = findResource (name, size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}

juce::Typeface::Ptr loadTypeface (const char* name)
{
    int size = 0;

    if (const auto* data = findResource (name, size))
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

    return {};
}

} // namespace lu
