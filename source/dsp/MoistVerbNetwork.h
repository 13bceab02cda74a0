#pragma once

#include "dsp/MoistVerbDesign.h"

#include <array>

/** The state of MoistVerb's sixteen lines as its sample loops (Kernels.h)
    see it: where each ring is, how far it has been written and what each
    line's tap is scaled by.
*/
struct MoistVerbNetwork
{
    static constexpr int numLines = MoistVerbDesign::numLines;

    float* rings = nullptr;               // the sixteen rings back to back
    std::array<int, numLines> starts {};  // where each ring begins
    std::array<int, numLines> lengths {}; // ring lengths in samples
    std::array<int, numLines> writeIndices {};
    std::array<float, numLines> lengthsAsFloat {};
    std::array<float, numLines> baseDelays {}; // whole samples
    std::array<float, numLines> feedbackGains {};
};
