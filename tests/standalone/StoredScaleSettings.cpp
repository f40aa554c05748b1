// Writes the standalone program's settings file with a saved plug-in state whose editor scale
// is the given one, the way the program itself saves its state on closing.
//   standalone_settings_writer <uiScale>   (HOME chooses where the file goes)
#include "processor/QuorpSidechainProcessor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: standalone_settings_writer <uiScale>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;

    QuorpSidechainProcessor processor;
    processor.apvts.state.getOrCreateChildWithName ("UI", nullptr).setProperty ("uiScale", juce::String (argv[1]).getDoubleValue(), nullptr);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // The same place and name as the program's own settings.
    juce::PropertiesFile::Options options;
    options.applicationName = "Quorp Sidechain";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";

    juce::PropertiesFile settings (options);
    settings.setValue ("filterState", state.toBase64Encoding());

    if (!settings.save())
    {
        std::cerr << "could not write " << settings.getFile().getFullPathName() << "\n";
        return 1;
    }

    std::cout << settings.getFile().getFullPathName() << "\n";
    return 0;
}
