// Small helpers for the JSON our tools print.
#pragma once

#include <string>

// A number as JSON: shortest exact form; null when not finite.
std::string jsonNumber(double value);
// A JSON string, escaped byte by byte (bytes past ASCII as \u00XX).
std::string jsonQuoted(const std::string& text);
