// The LV2 reads the state that its JUCE-built releases saved, from the host's
// session, which anything may have written or damaged. Each input is read
// twice: as the text the host hands over, and as XML put into JUCE's envelope
// and base64 first, so the fuzzer reaches the attribute reading without first
// guessing the encodings.
//
// Invariants: no crash or hang; every value read is finite and inside its
// parameter's range; a state written from the values read reads back as them.

#include "FuzzSupport.h"

#include "lv2/LegacyState.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
/** JUCE's base64 dialect, written out: "<byte count>.<characters>", six bits
    per character, least significant first. */
std::string juceBase64 (const std::string& bytes)
{
    static const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string out = std::to_string (bytes.size()) + ".";
    const size_t bits = bytes.size() * 8;
    for (size_t at = 0; at < bits; at += 6)
    {
        unsigned digit = 0;
        for (size_t b = 0; b < 6 && at + b < bits; ++b)
            digit |= ((static_cast<unsigned char> (bytes[(at + b) / 8]) >> ((at + b) % 8)) & 1u) << b;
        out += alphabet[digit];
    }
    return out;
}

std::string enveloped (const std::string& xml)
{
    const auto length = static_cast<uint32_t> (xml.size() + 1);
    std::string blob = "VC2!";
    for (int i = 0; i < 4; ++i)
        blob += static_cast<char> ((length >> (8 * i)) & 0xff);
    return juceBase64 (blob + xml + '\0');
}

void checkValues (const ParameterValues& values)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto& p = parameterDefinitions[i];
        FUZZ_CHECK (std::isfinite (values[i]) && values[i] >= p.minimum && values[i] <= p.maximum, p.name);
    }
}

void checkRereads (const ParameterValues& values)
{
    std::string xml = "<Moist_XML";
    for (size_t i = 0; i < values.size(); ++i)
    {
        std::string name = parameterDefinitions[i].name;
        for (auto& c : name)
            c = c == ' ' ? '_' : c;
        char number[64];
        std::snprintf (number, sizeof number, "%.9g", static_cast<double> (values[i]));
        xml += " " + name + "=\"" + number + "\"";
    }
    const auto again = readLegacyState (enveloped (xml + "/>"), defaultParameterValues());
    FUZZ_CHECK (again.has_value(), "the values read are not a state");
    for (size_t i = 0; i < values.size(); ++i)
        // Nine digits give the float back; its assignment may move it by a rounding step.
        FUZZ_CHECK (std::fabs ((*again)[i] - values[i]) <= 1.0e-6f * std::fmax (1.0f, std::fabs (values[i])),
                    parameterDefinitions[i].name);
}

void readAndCheck (const std::string& text)
{
    if (const auto values = readLegacyState (text, defaultParameterValues()))
    {
        checkValues (*values);
        checkRereads (*values);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string input (reinterpret_cast<const char*> (data), size);
    readAndCheck (input);
    readAndCheck (enveloped (input));
    return 0;
}
