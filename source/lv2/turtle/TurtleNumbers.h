#pragma once

#include <string>

/** The shortest decimal text that reads back as exactly `value` in single
    precision, always with a decimal point ("-5.0", "0.4", "359.9"): hosts
    parse the Turtle into floats, and a default or range end must arrive as
    the very float the plug-in compares with. */
std::string turtleDecimal (float value);
