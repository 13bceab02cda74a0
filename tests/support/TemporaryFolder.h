#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder under the system's temporary folder, deleted with
    everything in it when this goes away. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const char* name)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "", false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& path() const noexcept { return folder; }
    bool exists() const { return folder.isDirectory(); }

private:
    juce::File folder;
};
