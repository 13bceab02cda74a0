#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporaryFolder.h"

/** Points $XDG_DATA_HOME (where user presets live) at a fresh temporary
    folder for as long as it lives, so tests never read or write the user's
    own presets, whatever the environment says. */
class TemporaryDataHome
{
public:
    TemporaryDataHome()
        : folder ("lamentine-data"),
          dataHome ("XDG_DATA_HOME", folder.path().getFullPathName().toStdString())
    {}

    const juce::File& path() const noexcept { return folder.path(); }

    /** Where user presets are expected under this data home. */
    juce::File presets() const { return path().getChildFile ("Gloamery/Lamentine/Presets"); }

private:
    TemporaryFolder folder;
    ScopedEnvironmentVariable dataHome;
};
