#include "lv2/ControlInputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ControlInputs::ControlInputs()
    : current (defaultParameterValues())
{}

void ControlInputs::connect (int parameterIndex, const float* port) noexcept
{
    follows[static_cast<size_t> (parameterIndex)].port = port;
}

void ControlInputs::update() noexcept
{
    for (size_t i = 0; i < follows.size(); ++i)
    {
        auto& follow = follows[i];
        if (follow.port == nullptr)
            continue;

        const float value = *follow.port;
        // Bit patterns, not values: NaN compares unequal to itself.
        const bool moved = ! follow.seen || std::memcmp (&value, &follow.lastSeen, sizeof value) != 0;
        if (moved && ! follow.rebaseline)
        {
            current[i] = assignedValue (parameterDefinitions[i], current[i], value);
            follow.heldOver = false;
        }
        follow.lastSeen = value;
        follow.seen = true;
        follow.rebaseline = false;
    }
}

void ControlInputs::restore (const ParameterValues& restored) noexcept
{
    for (size_t i = 0; i < restored.size(); ++i)
        restore (static_cast<int> (i), restored[i]);
}

void ControlInputs::restore (int parameterIndex, float value) noexcept
{
    // Saved values are values a parameter held, kept bit for bit (assigning
    // them again could move one by a rounding step); a damaged state can
    // only bring one into the range, never beyond it.
    const auto i = static_cast<size_t> (parameterIndex);
    const auto& p = parameterDefinitions[i];
    if (! std::isfinite (value))
        return;
    value = std::clamp (value, p.minimum, p.maximum);
    current[i] = p.kind == ParameterInfo::Kind::integer ? std::round (value) : value;
    follows[i].heldOver = true;
    follows[i].rebaseline = true;
}

std::optional<float> ControlInputs::heldOverPort (int parameterIndex) const noexcept
{
    const auto i = static_cast<size_t> (parameterIndex);
    return follows[i].heldOver ? std::optional (current[i]) : std::nullopt;
}
