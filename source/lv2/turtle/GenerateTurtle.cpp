// Writes the LV2 bundle's Turtle files, run by the build:
//   lamentine-lv2-turtle BUNDLE_FOLDER DSP_BINARY UI_BINARY

#include "engine/FactoryPresets.h"
#include "lv2/turtle/TurtleWriter.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace
{
/** The factory presets, each written as an LV2 preset of the ports it sets
    (every one but the levels), in the processor's program order. */
std::vector<Lv2Preset> bundlePresets()
{
    std::vector<Lv2Preset> presets;
    for (const auto& factory : factoryPresets)
    {
        Lv2Preset preset { factory.name, defaultParameterValues() };
        for (int i = 0; i < numParameters; ++i)
            preset.values[static_cast<size_t> (i)] = presetValue (factory, i);
        presets.push_back (preset);
    }
    return presets;
}

bool writeFile (const std::string& path, const std::function<void (std::ostream&)>& write)
{
    std::ofstream out (path, std::ios::binary);
    write (out);
    out.close();
    if (! out)
        std::fprintf (stderr, "lamentine-lv2-turtle: cannot write %s\n", path.c_str());
    return static_cast<bool> (out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: lamentine-lv2-turtle BUNDLE_FOLDER DSP_BINARY UI_BINARY\n");
        return 2;
    }
    const std::string folder = std::string (argv[1]) + "/";
    TurtleBundle bundle { argv[2], argv[3], bundlePresets() };

    bool ok = writeFile (folder + "manifest.ttl", [&] (std::ostream& o) { bundle.writeManifest (o); })
        && writeFile (folder + pluginTurtleFile, [&] (std::ostream& o) { bundle.writePlugin (o); })
        && writeFile (folder + uiTurtleFile, [&] (std::ostream& o) { bundle.writeUi (o); });
    if (ok && ! bundle.presets.empty())
        ok = writeFile (folder + presetsTurtleFile, [&] (std::ostream& o) { bundle.writePresets (o); });
    return ok ? 0 : 1;
}
