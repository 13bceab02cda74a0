#include "lv2/turtle/TurtleWriter.h"

#include "engine/FactoryPresets.h"
#include "lv2/PortLayout.h"
#include "lv2/turtle/TurtleNumbers.h"

#include "Version.h"

#include <cctype>
#include <string_view>

namespace
{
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
    return nullptr;
}

std::string quoted (std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

void writeScalePoint (std::ostream& out, std::string_view label, const std::string& value, bool last)
{
    out << "\t\t\t[ rdfs:label " << quoted (label) << " ; rdf:value " << value << " ]" << (last ? " ;\n" : " ,\n");
}

void writeScalePoints (std::ostream& out, const ParameterInfo& p)
{
    if (p.kind == ParameterInfo::Kind::integer)
    {
        out << "\t\tlv2:scalePoint\n";
        for (int v = static_cast<int> (p.minimum); v <= static_cast<int> (p.maximum); ++v)
            writeScalePoint (out, std::to_string (v), std::to_string (v), v == static_cast<int> (p.maximum));
    }
    else if (p.kind == ParameterInfo::Kind::shape)
    {
        out << "\t\tlv2:scalePoint\n";
        for (size_t s = 0; s < shapeNames.size(); ++s)
            writeScalePoint (out, shapeNames[s], std::to_string (s) + ".0", s + 1 == shapeNames.size());
    }
}

std::string numberFor (const ParameterInfo& p, float value)
{
    return p.kind == ParameterInfo::Kind::integer ? std::to_string (static_cast<int> (value)) : turtleDecimal (value);
}

void writeControlPort (std::ostream& out, int index)
{
    const auto& p = parameterDefinitions[static_cast<size_t> (index)];
    out << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << lv2_ports::forParameter (index) << " ;\n"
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

void writeAudioPorts (std::ostream& out)
{
    for (uint32_t i = 0; i < lv2_ports::audioSymbols.size(); ++i)
    {
        const bool input = i < lv2_ports::numAudioChannels;
        out << "\t[\n\t\ta " << (input ? "lv2:InputPort" : "lv2:OutputPort") << ", lv2:AudioPort ;\n"
            << "\t\tlv2:index " << i << " ;\n"
            << "\t\tlv2:symbol " << quoted (lv2_ports::audioSymbols[i]) << " ;\n"
            << "\t\tlv2:name " << quoted (lv2_ports::audioNames[i]) << " ;\n\t] ,\n";
    }
}

void writeEnabledPort (std::ostream& out)
{
    out << "\t[\n\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << lv2_ports::enabled << " ;\n"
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
    for (const char c : preset.name)
        name += std::isalnum (static_cast<unsigned char> (c)) ? static_cast<char> (std::tolower (c)) : '-';
    return std::string (lv2_identity::pluginUri) + "#preset-" + name;
}

void TurtleBundle::writeManifest (std::ostream& out) const
{
    out << prefixes;
    out << "<" << lv2_identity::pluginUri << ">\n\ta lv2:Plugin ;\n"
        << "\tlv2:binary <" << dspBinary << "> ;\n"
        << "\trdfs:seeAlso <" << pluginTurtleFile << "> .\n\n";
    out << "<" << lv2_identity::uiUri << ">\n\ta ui:X11UI ;\n"
        << "\tlv2:binary <" << uiBinary << "> ;\n"
        << "\trdfs:seeAlso <" << uiTurtleFile << "> .\n";
    for (const auto& preset : presets)
        out << "\n<" << presetUri (preset) << ">\n\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << lv2_identity::pluginUri << "> ;\n"
            << "\trdfs:label " << quoted (preset.name) << " ;\n"
            << "\trdfs:seeAlso <" << presetsTurtleFile << "> .\n";
}

void TurtleBundle::writePlugin (std::ostream& out) const
{
    out << prefixes << "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n\n";
    out << "<" << lv2_identity::pluginUri << ">\n"
        << "\ta lv2:Plugin, lv2:ChorusPlugin, lv2:ReverbPlugin, doap:Project ;\n"
        << "\tdoap:name \"Lamentine\" ;\n"
        << "\trdfs:comment \"A chorus of up to three drifting voices blooming into a dark reverb.\" ;\n"
        << "\tdoap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n"
        << "\tdoap:homepage <https://lamentine.gloamery.org> ;\n"
        << "\tdoap:maintainer [\n\t\tfoaf:name \"Gloamery\" ;\n"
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
    writeAudioPorts (out);
    for (int i = 0; i < numParameters; ++i)
    {
        out << "\t[\n";
        writeControlPort (out, i);
        out << "\t] ,\n";
    }
    writeEnabledPort (out);
}

void TurtleBundle::writeUi (std::ostream& out) const
{
    // The idle calls drive JUCE's message loop; the window follows the
    // host's display scale (ui:scaleFactor, also when it changes through the
    // options interface) and a size the host asks for (ui:resize).
    out << prefixes;
    out << "<" << lv2_identity::uiUri << ">\n\ta ui:X11UI ;\n"
        << "\tlv2:requiredFeature ui:idleInterface ;\n"
        << "\tlv2:optionalFeature ui:parent, ui:resize, ui:touch, opts:options, urid:map ;\n"
        << "\tlv2:extensionData ui:idleInterface, ui:resize, opts:interface ;\n"
        << "\topts:supportedOption ui:scaleFactor ;\n"
        << "\tui:portNotification\n";
    for (int i = 0; i < numParameters; ++i)
        out << "\t\t[ ui:plugin <" << lv2_identity::pluginUri << "> ; lv2:symbol "
            << quoted (lv2_ports::parameterSymbols[static_cast<size_t> (i)]) << " ; ui:protocol ui:floatProtocol ]"
            << (i + 1 == numParameters ? " .\n" : " ,\n");
}

void TurtleBundle::writePresets (std::ostream& out) const
{
    out << prefixes;
    for (const auto& preset : presets)
    {
        out << "<" << presetUri (preset) << ">\n\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << lv2_identity::pluginUri << "> ;\n"
            << "\trdfs:label " << quoted (preset.name) << " ;\n\tlv2:port\n";
        // The levels are left out: hosts then leave them as they are, so a
        // preset never jumps the level while mixing.
        std::vector<int> ports;
        for (int i = 0; i < numParameters; ++i)
            if (presetSetsParameter (i))
                ports.push_back (i);
        for (const int i : ports)
        {
            const auto& p = parameterDefinitions[static_cast<size_t> (i)];
            out << "\t\t[ lv2:symbol " << quoted (lv2_ports::parameterSymbols[static_cast<size_t> (i)])
                << " ; pset:value " << numberFor (p, preset.values[static_cast<size_t> (i)]) << " ]"
                << (i == ports.back() ? " .\n\n" : " ,\n");
        }
    }
}
