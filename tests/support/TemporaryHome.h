#pragma once

#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <string>

/** Points $HOME at a fresh temporary folder for as long as it lives, so code
    that finds the user's application-data folder through JUCE (the
    preferences file) never touches the real one. Put it first among a test
    fixture's members: it is then made before and undone after everything that
    might read or write there. */
class TemporaryHome
{
public:
    explicit TemporaryHome (const char* name = "lamentine-home")
        : folder (name)
    {
        if (const char* previous = std::getenv ("HOME"))
        {
            hadHome = true;
            savedHome = previous;
        }
        ::setenv ("HOME", folder.path().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadHome)
            ::setenv ("HOME", savedHome.c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& path() const noexcept { return folder.path(); }
    bool exists() const { return folder.exists(); }

private:
    TemporaryFolder folder;
    bool hadHome = false;
    std::string savedHome;
};
