#pragma once

#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <string>

/** Points $XDG_DATA_HOME (where user presets live) at a fresh temporary
    folder for as long as it lives, so tests never read or write the user's
    own presets, whatever the environment says. */
class TemporaryDataHome
{
public:
    TemporaryDataHome()
        : folder ("lamentine-data")
    {
        if (const char* previous = std::getenv ("XDG_DATA_HOME"))
        {
            hadValue = true;
            savedValue = previous;
        }
        ::setenv ("XDG_DATA_HOME", folder.path().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryDataHome()
    {
        if (hadValue)
            ::setenv ("XDG_DATA_HOME", savedValue.c_str(), 1);
        else
            ::unsetenv ("XDG_DATA_HOME");
    }

    TemporaryDataHome (const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator= (const TemporaryDataHome&) = delete;

    const juce::File& path() const noexcept { return folder.path(); }

    /** Where user presets are expected under this data home. */
    juce::File presets() const { return path().getChildFile ("Gloamery/Lamentine/Presets"); }

private:
    TemporaryFolder folder;
    bool hadValue = false;
    std::string savedValue;
};
