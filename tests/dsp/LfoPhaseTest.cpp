#include "dsp/Kernels.h"
#include "dsp/LfoPhase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
bool SameBits (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; }

struct PhaseCase
{
    const char* name;
    double increment;
    double phase;
};

void PrintTo (const PhaseCase& c, std::ostream* os) { *os << c.name; }

// Increments of real settings (every rate the LFOs use at common sample
// rates) and the awkward ones: an increment exactly halfway between two
// multiples of the unit of its range, from an odd multiple (the first step
// rounds up to an even one, the later ones do not); one too large for a range to hold a few steps; one so
// small that many steps stay in one range; a phase just below a power of two.
const PhaseCase phaseCases[] {
    { "reverb wobble at 48 kHz", 1.0 / static_cast<double> (48000.0f / 1.1f), 0.0 },
    { "slow voice at 44.1 kHz", 1.0 / static_cast<double> (44100.0f / 0.23f), 0.37 },
    { "fast voice at 96 kHz", 1.0 / static_cast<double> (96000.0f / 9.7f), 0.999 },
    { "audio-rate at 8 kHz", 1.0 / static_cast<double> (8000.0f / 1900.0f), 0.1 },
    { "halfway between units of [0.5, 1)", 0x1p-16 + 0x1p-54, 0.5 + 0x1p-53 },
    { "halfway between units of [0.25, 0.5)", 0x1p-15 + 0x1p-55, 0.25 + 0x1p-54 },
    { "tiny", 3.0e-11, 0.5 - 1.0e-9 },
    { "just below a power of two", 1.0 / 48000.0, 0.25 - 0x1p-54 },
};

class PhaseSteps : public ::testing::TestWithParam<PhaseCase>
{};

// Advance (n) and Render take many steps at once; every phase they give and
// the phase they leave must be the one the additions one by one give, bit for
// bit, over several cycles (wraps, and every power-of-two range in between),
// with the phases of a run laid out by each variant of the processor.
TEST_P (PhaseSteps, ManyAtOnceEqualOneByOne)
{
    const PhaseCase& c = GetParam();
    constexpr int blocks = 400;
    constexpr int blockLength = 517; // several runs and an odd rest
    constexpr float offset = 0.3f;

    std::vector<LfoPhase::StepsLoop> loops { kernels::Baseline().shiftedPhases };
    if (kernels::Widest().shiftedPhases != loops[0])
        loops.push_back (kernels::Widest().shiftedPhases);
    for (const LfoPhase::StepsLoop loop : loops)
    {
        LfoPhase stepped { c.phase, c.increment };
        LfoPhase rendered = stepped;
        LfoPhase skipped = stepped;
        std::vector<float> phases (blockLength);
        for (int b = 0; b < blocks; ++b)
        {
            rendered.Render (offset, phases.data(), blockLength, loop);
            skipped.Advance (blockLength);
            for (int k = 0; k < blockLength; ++k)
            {
                const float expected = stepped.WithOffset (offset);
                stepped.Advance();
                ASSERT_EQ (std::memcmp (&phases[static_cast<size_t> (k)], &expected, sizeof expected), 0)
                    << "block " << b << ", sample " << k;
            }
            ASSERT_TRUE (SameBits (rendered.phase, stepped.phase)) << "block " << b;
            ASSERT_TRUE (SameBits (skipped.phase, stepped.phase)) << "block " << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Increments, PhaseSteps, ::testing::ValuesIn (phaseCases), [] (const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        name += std::isalnum (static_cast<unsigned char> (*p)) ? *p : '_';
    return name;
});
} // namespace
