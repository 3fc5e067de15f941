// Reading the plain decimals of step files ("140.5", "53.000") without the
// cost of strtod, to exactly the value strtod gives.
#pragma once

#include <string_view>

// True when text is a sign or none, then digits with at most one decimal
// point, at least one digit and at most 15 of them; value is then what strtod reads from text.
// Otherwise false, value untouched: the caller falls back to strtod.
bool readPlainDecimal(std::string_view text, double& value);
