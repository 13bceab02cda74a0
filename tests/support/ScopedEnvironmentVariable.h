#pragma once

#include <cstdlib>
#include <string>

/** Sets an environment variable for as long as it lives, then gives it back
    its earlier value (or unsets it, if it had none). */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const std::string& value)
        : name (variableName)
    {
        if (const char* previous = std::getenv (name))
        {
            hadValue = true;
            savedValue = previous;
        }
        ::setenv (name, value.c_str(), 1);
    }

    ~ScopedEnvironmentVariable()
    {
        if (hadValue)
            ::setenv (name, savedValue.c_str(), 1);
        else
            ::unsetenv (name);
    }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    const char* name;
    bool hadValue = false;
    std::string savedValue;
};
