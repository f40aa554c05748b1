// Reads the bundle's VST3 factory directly, without JUCE's hosting layer in between, to check the
// class identities that hosts store in their projects.
#include "HostedPlugin.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <cstring>
#include <dlfcn.h>

namespace
{
using GetFactoryFunction = Steinberg::IPluginFactory* (*) ();

// The shared object sits inside the bundle under Contents/x86_64-linux and carries the bundle's
// name. For example, a bundle called X.vst3 gives Contents/x86_64-linux/X.so. No other
// architecture folder is looked up.
juce::File bundleBinary()
{
    return juce::File (HostedPlugin::bundlePath())
        .getChildFile ("Contents/x86_64-linux")
        .getChildFile (juce::File (HostedPlugin::bundlePath()).getFileNameWithoutExtension() + ".so");
}

class FactoryClasses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here with
        // dlerror's text rather than later in a test. RTLD_LOCAL keeps the module's symbols out of
        // the global namespace.
        library = dlopen (bundleBinary().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (library, nullptr) << dlerror();

        // Three exports are checked before anything is called: GetPluginFactory, ModuleEntry and
        // ModuleExit.
        auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (library, "GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        ASSERT_NE (dlsym (library, "ModuleEntry"), nullptr);
        ASSERT_NE (dlsym (library, "ModuleExit"), nullptr);

        using ModuleEntry = bool (*) (void*);
        // ModuleEntry gets the library handle and runs before GetPluginFactory. If it returns
        // false, setup stops before any factory exists.
        ASSERT_TRUE (reinterpret_cast<ModuleEntry> (dlsym (library, "ModuleEntry")) (library));

        factory = getFactory();
        ASSERT_NE (factory, nullptr);
        // The query gives a second interface pointer, factory2, that holds its own reference.
        // TearDown releases it separately from factory.
        ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2_iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);
    }

    // Everything is undone in reverse order: the interfaces are released first, then ModuleExit
    // runs, then the library is closed. No interface outlives the module's code. The null checks
    // cover a SetUp that stopped at an assertion partway through.
    void TearDown() override
    {
        if (factory2 != nullptr)
            factory2->release();
        if (factory != nullptr)
            factory->release();
        if (library != nullptr)
        {
            using ModuleExit = bool (*) ();
            reinterpret_cast<ModuleExit> (dlsym (library, "ModuleExit")) ();
            dlclose (library);
        }
    }

    // Stays null until dlopen succeeds; TearDown uses that to skip ModuleExit and dlclose.
    void* library = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::IPluginFactory2* factory2 = nullptr;
};
} // namespace

TEST_F (FactoryClasses, FactoryNamesTheVendor)
{
    // Zero-initialised, so the vendor stays an empty string unless the factory fills it in.
    Steinberg::PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Quorp Software Company");
}

TEST_F (FactoryClasses, ProcessorAndControllerCarryTheProductCodes)
{
    bool foundProcessor = false;
    bool foundController = false;

    // Every class must carry the same name, vendor and version. Only the category decides which
    // flag is set, so a class of any other category is still checked but sets neither flag.
    for (int i = 0; i < factory2->countClasses(); ++i)
    {
        Steinberg::PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        EXPECT_STREQ (info.name, "Quorp Sidechain");
        EXPECT_STREQ (info.vendor, "Quorp Software Company");
        EXPECT_STREQ (info.version, "1.0.3");

        // Class IDs end in the manufacturer code and the plug-in code.
        const auto* cid = reinterpret_cast<const char*> (info.cid);
        if (std::string (info.category) == "Audio Module Class")
        {
            foundProcessor = true;
            EXPECT_STREQ (info.subCategories, "Fx|Dynamics");
            // The class ID is 16 bytes, and bytes 8 to 15 are compared as eight characters.
            EXPECT_EQ (std::string (cid + 8, 8), "PlozQzdk");
        }
        else if (std::string (info.category) == "Component Controller Class")
        {
            foundController = true;
            EXPECT_EQ (std::string (cid + 8, 8), "PlozQzdk");
        }
    }

    // Both flags are required, so a factory that lists only one of the two kinds fails.
    EXPECT_TRUE (foundProcessor);
    EXPECT_TRUE (foundController);
}
