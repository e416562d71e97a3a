/*
 * Turns the page address's query into a WebOptions, or into one error line for the page.
 * parseWebOptions takes the '&'-separated pairs from left to right, decodes the name and value of
 * each and picks the check by name. The number and flag helpers write their result only when the
 * text is accepted. The first bad pair ends the parse, so the caller gets either a full set, with
 * defaults for what the address leaves out, or none. An option given twice keeps its last value.
 */
#include "app/web_options.h"

#include <charconv>
#include <vector>

namespace ts {

namespace {

// %XX escapes and '+' decoded; false on a broken escape.
bool decode(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            unsigned value = 0;
            // Both hex digits must lie inside the text: in "a%4" the '%' is at 1 and 1 + 2 reaches
            // the size 3, so the escape is refused before anything past the end is read.
            if (i + 2 >= text.size()) return false;
            auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (ec != std::errc() || end != text.data() + i + 3) return false;
            out += static_cast<char>(value);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

// The whole text must be one number: from_chars skips no leading spaces and stops at the first
// character that does not fit, so "", " 5" and "5x" all fail. The limits are inclusive, and a
// number too large for the type fails through ec.
template <typename Number>
bool wholeNumber(const std::string& text, Number low, Number high, Number& out) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// An empty text counts as true, so a bare "?autopilot" switches the option on as "?autopilot=1"
// does.
bool flag(const std::string& text, bool& out) {
    if (text == "1" || text == "true" || text.empty()) {
        out = true;
        return true;
    }
    if (text == "0" || text == "false") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

std::optional<WebOptions> parseWebOptions(std::string_view query, std::string& error) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    WebOptions options;
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        std::string name, value;
        // The pair is split before it is decoded, so an escaped separator stays part of its text:
        // "script=a%26b" gives the value "a&b". Only the first '=' splits; later ones belong to
        // the value.
        if (!decode(pair.substr(0, eq), name) ||
            !decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1),
                    value)) {
            error = "address option \"" + std::string(pair) + "\": broken %-escape";
            return std::nullopt;
        }
        auto bad = [&](const std::string& what) {
            error = "address option " + name + "=" + value + ": " + what;
            return std::nullopt;
        };
        if (name == "autopilot") {
            if (!flag(value, options.autopilot)) return bad("expected 1 or 0");
        } else if (name == "ads") {
            if (!flag(value, options.ads)) return bad("expected 1 or 0");
        } else if (name == "speed") {
            if (!wholeNumber(value, 1, 1000, options.speed))
                return bad("expected a whole number from 1 to 1000");
        } else if (name == "level") {
            int level = 0;
            // The upper end is the content's level count, checked once it is read.
            if (!wholeNumber(value, 0, 999, level)) return bad("expected a level index");
            options.level = level;
        } else if (name == "levels") {
            int levels = 0;
            if (!wholeNumber(value, 0, 100, levels))
                return bad("expected a whole number from 0 to 100");
            options.levels = levels;
        } else if (name == "seed") {
            std::uint64_t seed = 0;
            if (!wholeNumber<std::uint64_t>(value, 0, UINT64_MAX, seed))
                return bad("expected a whole number");
            options.seed = seed;
        } else if (name == "scene") {
            if (value.empty()) return bad("expected a scene name");
            options.scene = value;
        } else if (name == "script") {
            // The name is later appended to the scripts folder's path, so a '/' or a leading '.'
            // is refused to keep it a plain file name there.
            if (value.empty() || value.find('/') != std::string::npos || value.front() == '.')
                return bad("expected a file name in the content's scripts folder");
            options.script = value;
        } else if (name == "at") {
            double at = -1;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), at);
            // from_chars also reads "nan" and "inf". Written as !(at >= 0), the test refuses NaN,
            // which at < 0 would let through; infinity fails the upper limit.
            if (ec != std::errc() || end != value.data() + value.size() || !(at >= 0) ||
                at > 100000)
                return bad("expected seconds from 0 to 100000");
            options.at = at;
        } else if (name == "measure") {
            if (!wholeNumber(value, 1, 100000, options.measure))
                return bad("expected a whole number of frames from 1 to 100000");
        } else {
            error = "unknown address option \"" + name +
                    "\" (known: autopilot, speed, level, levels, seed, scene, ads, script, at, "
                    "measure)";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace ts
