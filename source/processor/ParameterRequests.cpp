#include "processor/PluginProcessor.h"
#include "processor/ParameterValues.h"

#include <cmath>

// The editor's menu never writes parameters itself: it raises a flag and the
// audio thread serves it here, at the start of the next block, so the block
// already plays the new values.
void GLOAudioProcessor::serveRequests()
{
    // A program the host chose off the message thread (see Programs.cpp).
    const int program = instanceStorage->programRequested.exchange (InstanceStorage::noProgramRequested);
    if (program != InstanceStorage::noProgramRequested)
        applyProgram (program, false);

    if (instanceStorage->resetToDefaultsRequested.exchange (false))
        resetParametersToDefaults();

    // Served second, so when both are pending the randomised values win.
    if (instanceStorage->randomizeRequested.exchange (false))
        randomizeParameters();
}

void GLOAudioProcessor::resetParametersToDefaults()
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            setPlainValue (*ranged, ranged->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, ranged->getDefaultValue())));
}

// A uniform double in [0, 1) from two 32-bit draws, low word first: the same
// sequence std::generate_canonical<double, 64> produces with libstdc++, written
// out so the draw does not depend on the standard library's implementation.
double GLOAudioProcessor::drawUniform()
{
    const double low = (double) randomEngine();
    const double high = (double) randomEngine();
    const double u = (low + high * 4294967296.0) / 18446744073709551616.0;
    return u < 1.0 ? u : std::nextafter (1.0, 0.0);
}

void GLOAudioProcessor::randomizeParameters()
{
    auto randomizeFloat = [this] (juce::AudioParameterFloat* p) {
        const auto& range = p->getNormalisableRange();
        const double u = drawUniform();
        *p = (float) ((double) range.start + u * ((double) range.end - (double) range.start));
    };

    {
        // Every count gets a fair share: the top value is reached over an
        // interval of 0.9, the others over 1 each.
        const auto& range = voiceCountParam->getNormalisableRange();
        const double u = drawUniform();
        const int lo = (int) range.start;
        const int hi = juce::jmax (lo, (int) range.end);
        const float top = (float) hi + 0.9f;
        *voiceCountParam = (int) ((double) lo + u * ((double) top - (double) lo));
    }

    randomizeFloat (mindParam);

    for (size_t v = 0; v < 3; ++v)
    {
        randomizeFloat (phaseParams[v]);
        randomizeFloat (depthParams[v]);
        randomizeFloat (rateParams[v]);
        randomizeFloat (shapeParams[v]);
    }
}
