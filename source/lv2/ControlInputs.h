#pragma once

#include "lv2/ParameterAssignment.h"

#include <array>
#include <optional>

/** The sixteen parameter values of one plug-in instance and the host's
    control ports they follow. The host owns the ports; a value follows its
    port whenever the port's value changes (assigned as the other formats
    assign it: clamped and snapped), and keeps what it has otherwise.

    A saved state can hold values that the host's ports do not: sessions of
    the JUCE-built releases had no ports for the parameters at all, so their
    host restores every port to its default. Such restored values are kept
    until the host moves their port, and saved again with the state, so the
    session keeps them however often it is saved and reopened.

    Not thread-safe: connect, restore and the state calls come on the host's
    instantiation thread, update on the audio thread, never at once (the
    LV2 threading rules).
*/
class ControlInputs
{
public:
    ControlInputs();

    void connect (int parameterIndex, const float* port) noexcept;

    /** Once per block, before the values are used. */
    void update() noexcept;

    const ParameterValues& values() const noexcept { return current; }

    /** Values from a saved state (values the parameters held: from this
        plug-in's own state, or as readLegacyState assigned them), each kept
        until its port moves from the value it has at the next update. */
    void restore (const ParameterValues& restored) noexcept;
    void restore (int parameterIndex, float value) noexcept;

    /** A restored value the host's port does not hold, to save with the state. */
    std::optional<float> heldOverPort (int parameterIndex) const noexcept;

private:
    struct Follow
    {
        const float* port = nullptr;
        float lastSeen = 0.0f;
        bool seen = false;       // false: the port's next value counts as a change
        bool heldOver = false;   // restored from a state, not from the port
        bool rebaseline = false; // the port's next value is its new baseline, not a change
    };

    ParameterValues current;
    std::array<Follow, numParameters> follows {};
};
