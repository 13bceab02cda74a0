#pragma once

#include "engine/ProcessingChain.h"
#include "lv2/ControlInputs.h"
#include "lv2/PortLayout.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>

/** One instance of the LV2 plug-in: the host's ports around a
    ProcessingChain. Everything is allocated in create(); run() allocates
    nothing, takes no lock and accepts any block length.
*/
class Lv2Plugin
{
public:
    /** Nothing outside 8 .. 384 kHz: the DSP is built for those rates. */
    static constexpr double lowestRate = 8000.0, highestRate = 384000.0;

    /** Block length prepared for when the host names none; longer blocks
        are processed in slices of it. */
    static constexpr int defaultMaxBlock = 4096;

    /** Null for a rate the DSP is not built for. `ports` says which of the
        bundle's plug-ins this is (stereo, or mono in and stereo out). */
    static Lv2Plugin* create (double sampleRate, const LV2_Feature* const* features, PortMap ports);

    void connect (uint32_t port, void* data) noexcept;
    void activate();
    void run (uint32_t numSamples) noexcept;

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
    explicit Lv2Plugin (PortMap p)
        : ports (p)
    {}
    void mapUrids (const LV2_URID_Map* map);
    void copyInputsToOutputs (uint32_t numSamples) noexcept;

    PortMap ports;
    ProcessingChain chain;
    ControlInputs controls;
    std::array<const float*, 2> inputs {}; // one used by the mono-in plug-in
    std::array<float*, 2> outputs {};
    const float* enabled = nullptr;

    /** Whether any audio ran since the chain was (re)built: activate()
        rebuilds it only then, so the first activation allocates nothing. */
    bool ranSinceBuilt = false;

    struct Urids
    {
        LV2_URID atomFloat = 0, atomString = 0, legacyState = 0;
        std::array<LV2_URID, numParameters> parameters {};
    } urids;
    bool haveUrids = false;
};
