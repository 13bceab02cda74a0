#pragma once

#include "engine/ChainSettings.h"
#include "engine/ParameterTable.h"

#include <array>

/** A parameter's stored value after a host assigns `requested` to it while
    it holds `current`, the same float the VST3 and the renderer store for
    the same plain value: out-of-range values clamped, continuous parameters
    on their 0.01 grid from the range's start, Shape without a grid,
    "Voice Count" the nearest whole number (halves away from zero). The steps
    are single-precision, through the normalised 0 .. 1 value as JUCE's
    parameters take them, because their rounding is part of the sound. An
    unchanged value is kept as it is (a default off the grid stays off it),
    and so is the current value when `requested` is not a finite number.
*/
float assignedValue (const ParameterInfo& parameter, float current, float requested) noexcept;

/** What the parameter holds after any assignment of the finite `requested`,
    even one equal to what it held. */
float heldValueFor (const ParameterInfo& parameter, float requested) noexcept;

/** The sixteen values in parameterDefinitions' order, as the chain reads them. */
using ParameterValues = std::array<float, numParameters>;

ParameterValues defaultParameterValues() noexcept;
ChainSettings settingsFrom (const ParameterValues& values) noexcept;
