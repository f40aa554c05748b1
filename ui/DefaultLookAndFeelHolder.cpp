#include "ui/DefaultLookAndFeelHolder.h"

namespace lu
{

DefaultLookAndFeelHolder::DefaultLookAndFeelHolder()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

// Uninstall before the member goes, so no component can reach a destroyed look-and-feel.
DefaultLookAndFeelHolder::~DefaultLookAndFeelHolder()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

std::shared_ptr<DefaultLookAndFeelHolder> getSharedLookAndFeel()
{
    static juce::SpinLock lock;
    static std::weak_ptr<DefaultLookAndFeelHolder> shared;

    const juce::SpinLock::ScopedLockType scopedLock (lock);

    if (auto existing = shared.lock())
        return existing;

    // Not make_shared: the weak reference would keep the whole look-and-feel's storage alive.
    std::shared_ptr<DefaultLookAndFeelHolder> created (new DefaultLookAndFeelHolder());
    shared = created;
    return created;
}

} // namespace lu
