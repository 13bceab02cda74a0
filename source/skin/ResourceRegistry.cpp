#include "skin/ResourceRegistry.h"

#include "BinaryData.h"

ResourceRegistry::ResourceRegistry()
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        ResourceEntry entry;
        entry.data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], entry.size);
        // A later entry with the same file name wins.
        entries[BinaryData::originalFilenames[i]] = entry;
    }
}

bool ResourceRegistry::contains (const std::string& fileName) const { return entries.find (fileName) != entries.end(); }

ResourceEntry ResourceRegistry::get (const std::string& fileName) const
{
    const auto found = entries.find (fileName);
    return found != entries.end() ? found->second : ResourceEntry {};
}

const ResourceRegistry& getResourceRegistry()
{
    static const ResourceRegistry registry;
    return registry;
}

namespace
{
// Built while the plug-in module loads, before any editor asks for it.
[[maybe_unused]] const ResourceRegistry& registryAtLoad = getResourceRegistry();
} // namespace
