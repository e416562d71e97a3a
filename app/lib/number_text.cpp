/*
 * Wraps std::from_chars so that a number counts only when it takes up the whole text.
 */
#include "app/lib/number_text.h"

#include <charconv>
#include <cmath>

namespace ts {

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the x of "3x" without an error, so ptr is checked too; it also accepts
    // "inf" and "nan".
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return {};
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return {};
    return value;
}

}  // namespace ts
