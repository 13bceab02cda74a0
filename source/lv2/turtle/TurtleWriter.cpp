/*
 * Writes the text of the LV2 bundle's Turtle files: the manifest, the two plug-in descriptions,
 * the window's file and the presets' file, each to the stream it is given. All of it comes from
 * parameterDefinitions, lv2_ports' symbols, lv2_identity's URIs and the bundle's own fields. The
 * stereo and the mono-in plug-ins share one description writer, and their PortMap moves every
 * index after the audio inputs. A plug-in's port list is the audio ports, then one block per
 * parameter, then the enabled port. Each block ends in " ," except the enabled port's " .", which
 * closes the plug-in's statement. presetUri makes the same URI in the manifest and in the presets'
 * file, so hosts can join a preset's label to its values.
 */
#include "lv2/turtle/TurtleWriter.h"

#include "engine/FactoryPresets.h"
#include "lv2/PortLayout.h"
#include "lv2/turtle/TurtleNumbers.h"

#include "Version.h"

#include <cctype>
#include <string_view>

namespace
{
// Shared by every file. The rdf prefix is added only to the plug-in file, the one place scale
// points write rdf:value.
constexpr const char* prefixes = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                                 "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                                 "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                                 "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                 "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                                 "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                                 "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                 "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                 "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                                 "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                                 "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

/** LV2's units vocabulary for the units parameterDefinitions names; none
    for a count or a wave-shape position. */
const char* lv2UnitFor (std::string_view unit)
{
    if (unit == "dB")
        return "units:db";
    if (unit == "%")
        return "units:pc";
    if (unit == "Hz")
        return "units:hz";
    if (unit == "degrees")
        return "units:degree";
    // Any other unit text, an empty one included, gives nullptr, and the port is then written with
    // no units:unit line.
    return nullptr;
}

std::string quoted (std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        // Only a quote or a backslash gets a backslash before it: the text a"b comes out as
        // "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

void writeScalePoint (std::ostream& out, std::string_view label, const std::string& value, bool last)
{
    // The last point ends in " ;", which closes the scalePoint list and carries on the port's
    // properties. Every other point ends in " ," to continue the list.
    out << "\t\t\t[ rdfs:label " << quoted (label) << " ; rdf:value " << value << " ]" << (last ? " ;\n" : " ,\n");
}

void writeScalePoints (std::ostream& out, const ParameterInfo& p)
{
    if (p.kind == ParameterInfo::Kind::integer)
    {
        out << "\t\tlv2:scalePoint\n";
        // One point per whole number from minimum to maximum, both included, labelled with its own
        // number. A range of 1 to 3 gives points 1, 2 and 3, and only 3 is marked last.
        for (int v = static_cast<int> (p.minimum); v <= static_cast<int> (p.maximum); ++v)
            writeScalePoint (out, std::to_string (v), std::to_string (v), v == static_cast<int> (p.maximum));
    }
    else if (p.kind == ParameterInfo::Kind::shape)
    {
        out << "\t\tlv2:scalePoint\n";
        // One point per shape name, valued at the name's index with ".0" appended (the third name
        // is "2.0"), so it is written as a decimal like the port's other numbers.
        for (size_t s = 0; s < shapeNames.size(); ++s)
            writeScalePoint (out, shapeNames[s], std::to_string (s) + ".0", s + 1 == shapeNames.size());
    }
}

std::string numberFor (const ParameterInfo& p, float value)
{
    // An integer port's numbers are written as whole numbers, cut toward zero by the cast. Other
    // ports' numbers go through turtleDecimal so that the host reads back the exact float.
    return p.kind == ParameterInfo::Kind::integer ? std::to_string (static_cast<int> (value)) : turtleDecimal (value);
}

void writeControlPort (std::ostream& out, int index, PortMap ports)
{
    const auto& p = parameterDefinitions[static_cast<size_t> (index)];
    // The index comes from the PortMap, so the mono-in plug-in's control ports sit one lower,
    // while the symbol is the same in both plug-ins.
    out << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << ports.forParameter (index) << " ;\n"
        << "\t\tlv2:symbol " << quoted (lv2_ports::parameterSymbols[static_cast<size_t> (index)]) << " ;\n"
        << "\t\tlv2:name " << quoted (p.name) << " ;\n"
        << "\t\tlv2:default " << numberFor (p, p.defaultValue) << " ;\n"
        << "\t\tlv2:minimum " << numberFor (p, p.minimum) << " ;\n"
        << "\t\tlv2:maximum " << numberFor (p, p.maximum) << " ;\n";
    if (const char* unit = lv2UnitFor (p.unit))
        out << "\t\tunits:unit " << unit << " ;\n";
    if (p.kind == ParameterInfo::Kind::integer)
        out << "\t\tlv2:portProperty lv2:integer ;\n";
    writeScalePoints (out, p);
}

void writeAudioPort (std::ostream& out, uint32_t index, bool input, const char* symbol, const char* name)
{
    // Always closed with " ,": control ports follow every audio port.
    out << "\t[\n\t\ta " << (input ? "lv2:InputPort" : "lv2:OutputPort") << ", lv2:AudioPort ;\n"
        << "\t\tlv2:index " << index << " ;\n"
        << "\t\tlv2:symbol " << quoted (symbol) << " ;\n"
        << "\t\tlv2:name " << quoted (name) << " ;\n\t] ,\n";
}

void writeAudioPorts (std::ostream& out, PortMap ports)
{
    // The mono-in plug-in has a single input at index 0 named by its own symbol; the stereo
    // plug-in has in_left and in_right at 0 and 1.
    if (ports.audioInputs == 1)
        writeAudioPort (out, 0, true, lv2_ports::monoInputSymbol, lv2_ports::monoInputName);
    else
        for (uint32_t i = 0; i < lv2_ports::numAudioChannels; ++i)
            writeAudioPort (out, i, true, lv2_ports::audioSymbols[i], lv2_ports::audioNames[i]);
    // Outputs are always two, starting at firstOutput (2 for stereo, 1 for mono-in). Their symbols
    // are the entries of audioSymbols that follow the two stereo inputs.
    for (uint32_t i = 0; i < 2; ++i)
        writeAudioPort (out, ports.firstOutput() + i, false, lv2_ports::audioSymbols[lv2_ports::numAudioChannels + i],
                        lv2_ports::audioNames[lv2_ports::numAudioChannels + i]);
}

void writeEnabledPort (std::ostream& out, PortMap ports)
{
    // The closing " ." ends the lv2:port list and the plug-in's statement, so this port must be
    // written last. Its lv2:enabled designation makes it the host's bypass switch, on by default.
    out << "\t[\n\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << ports.enabled() << " ;\n"
        << "\t\tlv2:symbol " << quoted (lv2_ports::enabledSymbol) << " ;\n"
        << "\t\tlv2:name \"Enabled\" ;\n"
        << "\t\tlv2:designation lv2:enabled ;\n"
        << "\t\tlv2:portProperty lv2:toggled ;\n"
        << "\t\tlv2:default 1 ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1 ;\n\t] .\n";
}
} // namespace

std::string presetUri (const Lv2Preset& preset)
{
    std::string name;
    // Letters are lowercased and every character that is not a letter or digit becomes '-', so
    // "Slow Bloom" gives "#preset-slow-bloom". Names differing only in case or punctuation give
    // one URI.
    for (const char c : preset.name)
        name += std::isalnum (static_cast<unsigned char> (c)) ? static_cast<char> (std::tolower (c)) : '-';
    return std::string (lv2_identity::pluginUri) + "#preset-" + name;
}

void TurtleBundle::writeManifest (std::ostream& out) const
{
    out << prefixes;
    // Both plug-ins point at the same binary and the same Turtle file; hosts tell them apart by
    // URI.
    for (const auto* uri : { lv2_identity::pluginUri, lv2_identity::monoToStereoPluginUri })
        out << "<" << uri << ">\n\ta lv2:Plugin ;\n"
            << "\tlv2:binary <" << dspBinary << "> ;\n"
            << "\trdfs:seeAlso <" << pluginTurtleFile << "> .\n\n";
    out << "<" << lv2_identity::uiUri << ">\n\ta ui:X11UI ;\n"
        << "\tlv2:binary <" << uiBinary << "> ;\n"
        << "\trdfs:seeAlso <" << uiTurtleFile << "> .\n";
    // Each preset is listed here and its values are left in the presets' file. With no presets
    // nothing is listed, matching main writing no presets' file then.
    for (const auto& preset : presets)
        out << "\n<" << presetUri (preset) << ">\n\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << lv2_identity::pluginUri << ">, <" << lv2_identity::monoToStereoPluginUri
            << "> ;\n"
            << "\trdfs:label " << quoted (preset.name) << " ;\n"
            << "\trdfs:seeAlso <" << presetsTurtleFile << "> .\n";
}

void TurtleBundle::writePlugin (std::ostream& out) const
{
    out << prefixes << "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n\n";
    // Both descriptions go into one file, separated by a blank line.
    writePluginDescription (out, lv2_identity::pluginUri, "Lamentine",
                            "A chorus of up to three drifting voices blooming into a dark reverb.", stereoPorts);
    out << "\n";
    writePluginDescription (out, lv2_identity::monoToStereoPluginUri, "Lamentine (mono in, stereo out)",
                            "Lamentine for a mono track: the mono input feeds both sides of the stereo chorus and "
                            "reverb, which return it as a stereo space.",
                            monoToStereoPorts);
}

void TurtleBundle::writePluginDescription (std::ostream& out, const char* uri, const char* name, const char* comment,
                                           PortMap ports) const
{
    out << "<" << uri << ">\n"
        << "\ta lv2:Plugin, lv2:ChorusPlugin, lv2:ReverbPlugin, doap:Project ;\n"
        << "\tdoap:name " << quoted (name) << " ;\n"
        << "\trdfs:comment " << quoted (comment) << " ;\n"
        << "\tdoap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n";
    // A homepage names one project only (DOAP makes it identify it): the
    // mono-in plug-in is the same project's, named once.
    if (ports.audioInputs == stereoPorts.audioInputs)
        out << "\tdoap:homepage <https://lamentine.gloamery.org> ;\n";
    // The minor and micro versions come from Version.h's versionMinor and versionPatch.
    out << "\tdoap:maintainer [\n\t\tfoaf:name \"Gloamery\" ;\n"
        << "\t\tfoaf:homepage <https://lamentine.gloamery.org> ;\n"
        << "\t\tfoaf:mbox <mailto:lamentine@gloamery.org> ;\n\t] ;\n"
        << "\tlv2:minorVersion " << versionMinor << " ;\n"
        << "\tlv2:microVersion " << versionPatch << " ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable, urid:map, opts:options ;\n"
        << "\topts:supportedOption <http://lv2plug.in/ns/ext/buf-size#maxBlockLength>,\n"
        << "\t\t<http://lv2plug.in/ns/ext/buf-size#nominalBlockLength> ;\n"
        << "\tlv2:extensionData state:interface ;\n"
        << "\tui:ui <" << lv2_identity::uiUri << "> ;\n"
        << "\tlv2:port\n";
    // Written in ascending index order, the order PortMap gives: audio, every parameter, then the
    // enabled port last.
    writeAudioPorts (out, ports);
    for (int i = 0; i < numParameters; ++i)
    {
        out << "\t[\n";
        writeControlPort (out, i, ports);
        out << "\t] ,\n";
    }
    writeEnabledPort (out, ports);
}

void TurtleBundle::writeUi (std::ostream& out) const
{
    // The idle calls drive JUCE's message loop; the window follows the
    // host's display scale (ui:scaleFactor, also when it changes through the
    // options interface) and a size the host asks for (ui:resize).
    out << prefixes;
    // A single window entry serves both plug-ins. ui:portNotification asks the host to send the
    // window each control port's value.
    out << "<" << lv2_identity::uiUri << ">\n\ta ui:X11UI ;\n"
        << "\tlv2:requiredFeature ui:idleInterface ;\n"
        << "\tlv2:optionalFeature ui:parent, ui:resize, ui:touch, opts:options, urid:map ;\n"
        << "\tlv2:extensionData ui:idleInterface, ui:resize, opts:interface ;\n"
        << "\topts:supportedOption ui:scaleFactor ;\n"
        << "\tui:portNotification\n";
    // The same window for both plug-ins, told by the plug-in's URI where
    // the control ports are.
    const char* plugins[] = { lv2_identity::pluginUri, lv2_identity::monoToStereoPluginUri };
    // Two plug-ins times numParameters entries. Only the second plug-in's last entry ends in " .",
    // which closes the statement.
    for (const auto* plugin : plugins)
        for (int i = 0; i < numParameters; ++i)
            out << "\t\t[ ui:plugin <" << plugin << "> ; lv2:symbol "
                << quoted (lv2_ports::parameterSymbols[static_cast<size_t> (i)]) << " ; ui:protocol ui:floatProtocol ]"
                << (i + 1 == numParameters && plugin == plugins[1] ? " .\n" : " ,\n");
}

void TurtleBundle::writePresets (std::ostream& out) const
{
    out << prefixes;
    for (const auto& preset : presets)
    {
        out << "<" << presetUri (preset) << ">\n\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << lv2_identity::pluginUri << ">, <" << lv2_identity::monoToStereoPluginUri
            << "> ;\n"
            << "\trdfs:label " << quoted (preset.name) << " ;\n\tlv2:port\n";
        // Both plug-ins share the control ports' symbols, so one preset
        // serves both. The levels are left out: hosts then leave them as
        // they are, so a preset never jumps the level while mixing.
        std::vector<int> ports;
        // The indices of the parameters presets set; a parameter left out keeps whatever value the
        // host's port has.
        for (int i = 0; i < numParameters; ++i)
            if (presetSetsParameter (i))
                ports.push_back (i);
        // The last of these indices gets " ." and a blank line, which ends the preset's statement
        // before the next preset.
        for (const int i : ports)
        {
            const auto& p = parameterDefinitions[static_cast<size_t> (i)];
            // numberFor writes each value in its port's own form, so an integer parameter's value
            // is a whole number here too.
            out << "\t\t[ lv2:symbol " << quoted (lv2_ports::parameterSymbols[static_cast<size_t> (i)])
                << " ; pset:value " << numberFor (p, preset.values[static_cast<size_t> (i)]) << " ]"
                << (i == ports.back() ? " .\n\n" : " ,\n");
        }
    }
}
