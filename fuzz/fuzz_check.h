#pragma once
// Checks inside the fuzz targets: a broken promise prints what was broken and aborts, which
// libFuzzer reports as a crash and saves the input that caused it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace ts::fuzz {

// Aborts with `what` and `detail` unless `ok`.
inline void require(bool ok, std::string_view what, std::string_view detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n  %.*s\n", static_cast<int>(what.size()),
                 what.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The number of lines of `text` as an editor counts them (a final line without a newline
// counts; an empty text has one line).
inline std::size_t lineCount(std::string_view text) {
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// The number that follows `prefix` at the start of `message`, when a ':' follows it.
inline std::optional<std::size_t> numberAfter(std::string_view message, std::string_view prefix) {
    if (message.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::size_t pos = prefix.size();
    std::size_t number = 0;
    std::size_t digits = 0;
    while (pos < message.size() && message[pos] >= '0' && message[pos] <= '9' && digits < 12) {
        number = number * 10 + static_cast<std::size_t>(message[pos++] - '0');
        ++digits;
    }
    if (digits == 0 || message.substr(pos, 1) != ":") return std::nullopt;
    return number;
}

// True when `message` starts with "<file>:<line>:" and the line lies within `text`: the form of
// every error about a file's content.
inline bool namesFileAndLine(std::string_view message, std::string_view file,
                             std::string_view text) {
    std::optional<std::size_t> line = numberAfter(message, std::string(file) + ":");
    return line && *line >= 1 && *line <= lineCount(text);
}

}  // namespace ts::fuzz
