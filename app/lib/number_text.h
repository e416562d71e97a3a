#pragma once
// Numbers as people type them on the command line and in scenario scripts.
#include <optional>
#include <string_view>

namespace ts {

// A finite decimal number taking the whole text ("3", "-0.5", "1e3"), or nothing.
std::optional<double> parseNumber(std::string_view text);
// A decimal integer taking the whole text, or nothing.
std::optional<long long> parseInteger(std::string_view text);

}  // namespace ts
