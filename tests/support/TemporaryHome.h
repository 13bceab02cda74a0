#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporaryFolder.h"

/** Points $HOME at a fresh temporary folder for as long as it lives, so code
    that finds the user's application-data folder through JUCE (the
    preferences file) never touches the real one. Put it first among a test
    fixture's members: it is then made before and undone after everything that
    might read or write there. */
class TemporaryHome
{
public:
    explicit TemporaryHome (const char* name = "lamentine-home")
        : folder (name),
          home ("HOME", folder.path().getFullPathName().toStdString())
    {}

    const juce::File& path() const noexcept { return folder.path(); }
    bool exists() const { return folder.exists(); }

private:
    TemporaryFolder folder;
    ScopedEnvironmentVariable home;
};
