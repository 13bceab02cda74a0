#pragma once

#include <string>
#include <unordered_map>

/** Bytes of one embedded resource; they live as long as the process. */
struct ResourceEntry
{
    const char* data = nullptr;
    int size = 0;
};

/** The embedded resources by original file name ("knob_filmstrip_72x72.png"),
    which is how layout descriptions name their images. Filled once from the
    BinaryData name tables and read-only afterwards, so any thread may read it. */
class ResourceRegistry
{
public:
    ResourceRegistry();

    bool contains (const std::string& fileName) const;

    /** The entry for a known file name; {nullptr, 0} for an unknown one. */
    ResourceEntry get (const std::string& fileName) const;

private:
    std::unordered_map<std::string, ResourceEntry> entries;
};

/** The one registry of the process, built on first use. */
const ResourceRegistry& getResourceRegistry();
