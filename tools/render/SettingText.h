#pragma once

#include <optional>
#include <string>
#include <vector>

/** One --set, understood: which parameter and the plain value it gets. */
struct ResolvedSetting
{
    int parameterIndex; // into parameterDefinitions
    double value;       // plain, in the parameter's unit, inside its range
};

/** The parameter a name means: its name as listed, in any case, with spaces
    or underscores (the saved state's spelling); -1 for none. */
int findParameterIndex (const std::string& name);

/** Reads a value as people write it for that parameter: a number, with or
    without the parameter's unit ("50%", "-6 dB", "0.5Hz", "90°", "90 deg")
    and, for a wave shape, the shape's name in any case ("square",
    "Ramp Down"). Null when the text is none of those. */
std::optional<double> parseSettingValue (int parameterIndex, const std::string& text);

/** Turns the --set pairs into settings. A value outside the range is
    clamped, with a warning naming the value used; `strict` makes that an
    error. On a mistake returns false with the message in `error`. */
bool resolveSettings (const std::vector<std::pair<std::string, std::string>>& settings, bool strict,
                      std::vector<ResolvedSetting>& resolved, std::vector<std::string>& warnings, std::string& error);
