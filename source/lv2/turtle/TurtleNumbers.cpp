#include "lv2/turtle/TurtleNumbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

std::string turtleDecimal (float value)
{
    // The generator runs in the C locale (a decimal point, never a comma).
    char text[64] = {};
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf (text, sizeof text, "%.*g", digits, static_cast<double> (value));
        if (std::strtof (text, nullptr) == value)
            break;
    }
    std::string result (text);
    if (result.find_first_of (".e") == std::string::npos)
        result += ".0";
    return result;
}
