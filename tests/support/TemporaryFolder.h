#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

/** A fresh folder under the system's temporary folder, deleted with
    everything in it when this goes away. CTest runs test programs side by
    side, so the folder is made with mkdtemp: two processes asking for the
    same name at the same moment still get folders of their own. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const char* name)
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile (juce::String (name) + "-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        // Without a folder of its own a test would work in the real one (a
        // temporary home would point at nothing), so it stops here instead.
        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot make a temporary folder " + pattern);
        folder = juce::File (pattern);
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& path() const noexcept { return folder; }
    bool exists() const { return folder.isDirectory(); }

private:
    juce::File folder;
};
