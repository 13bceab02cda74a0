#pragma once

#include "lv2/ParameterAssignment.h"
#include "lv2/PortLayout.h"

#include <ostream>
#include <string>
#include <vector>

/** One preset of the bundle: its name and its values; the preset file
    holds those of the parameters presets set (presetSetsParameter). */
struct Lv2Preset
{
    std::string name;
    ParameterValues values;
};

/** The bundle's Turtle files: what hosts read to find and describe the
    plug-in, its window and its presets, made from parameterDefinitions so
    that they always agree with the code. */
struct TurtleBundle
{
    std::string dspBinary, uiBinary; // file names inside the bundle
    std::vector<Lv2Preset> presets;  // each becomes an LV2 preset

    void writeManifest (std::ostream&) const;
    void writePlugin (std::ostream&) const;
    void writeUi (std::ostream&) const;
    void writePresets (std::ostream&) const;

private:
    void writePluginDescription (std::ostream&, const char* uri, const char* name, const char* comment,
                                 PortMap ports) const;
};

constexpr const char* pluginTurtleFile = "lamentine.ttl";
constexpr const char* uiTurtleFile = "lamentine_ui.ttl";
constexpr const char* presetsTurtleFile = "presets.ttl";

/** A preset's URI: the plug-in's, with the name made URI-safe. */
std::string presetUri (const Lv2Preset&);
