// Small helpers for the JSON our tools print.
#pragma once

#include <string>

// A number as JSON: shortest exact form; null when not finite.
std::string jsonNumber(double value);
// A JSON string of UTF-8 text: its characters as they are, control
// characters, '"' and '\' escaped, and each byte that is not UTF-8 as
// \ufffd.
std::string jsonQuoted(const std::string& text);
