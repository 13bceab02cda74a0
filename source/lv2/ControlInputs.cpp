#include "lv2/ControlInputs.h"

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
    const auto i = static_cast<size_t> (parameterIndex);
    current[i] = assignedValue (parameterDefinitions[i], current[i], value);
    follows[i].heldOver = true;
    follows[i].rebaseline = true;
}

std::optional<float> ControlInputs::heldOverPort (int parameterIndex) const noexcept
{
    const auto i = static_cast<size_t> (parameterIndex);
    return follows[i].heldOver ? std::optional (current[i]) : std::nullopt;
}
