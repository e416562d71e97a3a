/*
 * Turns store entries into text with a count and checksum, and reads such text back, keeping the
 * entry lines that are still well formed when the file is damaged. The writer builds the entry
 * lines first, because the end line needs their CRC-32. The reader walks the text once, line by
 * line, and hands each line to the header test, the end-line check or the entry parser. A damaged
 * line does not stop the walk: the first problem found is kept beside the entries, so a caller has
 * to look at both.
 */
#include "platform/store/store_format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/store/crc32.h"

namespace ts {

namespace {

constexpr std::string_view kHeader = "trackside-store 1";
constexpr std::string_view kEndPrefix = "end ";
constexpr std::string_view kUnverified = "unverified";
constexpr std::size_t kMaxKeyLength = 64;
// A 32-bit value at four bits per digit. The writer pads to this length and the reader demands it,
// so "ff" is refused as a checksum although it is valid hex.
constexpr std::size_t kCrcDigits = 8;

// Plain range tests do not depend on the locale. The space and the line break must stay out of
// this set, since they separate fields and lines.
bool isKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

// Fills the digits from the right, four bits at a time, so leading zeros stay: 0x1a2b becomes
// "00001a2b".
std::string hex8(std::uint32_t value) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text(kCrcDigits, '0');
    for (std::size_t i = kCrcDigits; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xFu];
    return text;
}

// Parses all of `text` as a number; false on anything else, `outOfRange` for too-large numbers.
template <typename T>
bool parseWhole(std::string_view text, T& value, bool& outOfRange, int base = 10) {
    const char* end = text.data() + text.size();
    // from_chars skips no leading blanks and takes no plus sign. On "12x" it stops at the x, so
    // ptr differs from end and the whole text is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    outOfRange = ec == std::errc::result_out_of_range;
    return ec == std::errc() && ptr == end && !text.empty();
}

// An end line has three space-separated fields; "end 5" is an ordinary entry named "end", and
// so is "end 5 unverified".
bool looksLikeEndLine(std::string_view line) {
    return line.substr(0, kEndPrefix.size()) == kEndPrefix &&
           line.find(' ', kEndPrefix.size()) != std::string_view::npos &&
           line.substr(line.rfind(' ') + 1) != kUnverified;
}

// Checks the end line against the entry lines it follows; returns the problem or "".
std::string checkEndLine(std::string_view line, std::string_view body, std::size_t bodyLines) {
    // The line must have passed looksLikeEndLine, which guarantees the second space: "end 12
    // 00ab34cd" splits into "12" and "00ab34cd".
    std::string_view fields = line.substr(kEndPrefix.size());
    std::size_t space = fields.find(' ');
    std::string_view countText = fields.substr(0, space);
    std::string_view crcText = fields.substr(space + 1);
    std::size_t count = 0;
    std::uint32_t crc = 0;
    bool outOfRange = false;
    if (!parseWhole(countText, count, outOfRange) || crcText.size() != kCrcDigits ||
        !parseWhole(crcText, crc, outOfRange, 16)) {
        return "malformed end line";
    }
    // Tested before the checksum, so a lost line is reported as a wrong count and not merely as a
    // mismatch.
    if (count != bodyLines) {
        return "end line counts " + std::to_string(count) + " entries but " +
               std::to_string(bodyLines) + " lines precede it";
    }
    if (crc != crc32(body)) return "checksum mismatch";
    return "";
}

// Parses a "key value" or "key value unverified" line into `result`; returns the problem or "".
std::string parseEntryLine(std::string_view line, StoreParseResult& result) {
    if (line.empty()) return "empty line";
    bool unverified = false;
    // The marker comes off first, so that what is left must hold exactly one space: "a 5
    // unverified" becomes "a 5", while "a unverified" becomes "a" and is refused.
    if (std::size_t marker = line.rfind(' ');
        marker != std::string_view::npos && line.substr(marker + 1) == kUnverified) {
        unverified = true;
        line = line.substr(0, marker);
    }
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.find(' ', space + 1) != std::string_view::npos) {
        return "expected \"key value\"";
    }
    std::string_view key = line.substr(0, space);
    if (!isValidStoreKey(key)) return "invalid key";
    int value = 0;
    bool outOfRange = false;
    if (!parseWhole(line.substr(space + 1), value, outOfRange)) {
        return outOfRange ? "value out of range" : "invalid value";
    }
    // The first line of a key wins; a later one is reported and its value dropped.
    if (result.entries.find(key) != result.entries.end()) {
        return "duplicate key " + std::string(key);
    }
    result.entries.emplace(key, value);
    if (unverified) result.unverified.emplace(key);
    return "";
}

// `text` with every CR LF turned into LF.
std::string withoutCarriageReturns(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF goes. A lone CR stays and makes its line fail.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain += text[i];
    }
    return plain;
}

}  // namespace

bool isValidStoreKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyLength &&
           std::all_of(key.begin(), key.end(), isKeyChar);
}

// Keys are written unchecked; only those that pass isValidStoreKey can be read back. Names in
// `unverified` that have no entry are ignored.
std::string formatStoreText(const StoreEntries& entries, const StoreKeys& unverified) {
    std::string body;
    for (const auto& [key, value] : entries) {
        body += key;
        body += ' ';
        body += std::to_string(value);
        if (unverified.count(key) != 0) {
            body += ' ';
            body += kUnverified;
        }
        body += '\n';
    }
    std::string text(kHeader);
    text += '\n';
    text += body;
    text += kEndPrefix;
    text += std::to_string(entries.size());
    text += ' ';
    // The checksum covers the entry lines with their newlines, but neither the header nor the end
    // line. parseStoreText must cut out the same bytes.
    text += hex8(crc32(body));
    text += '\n';
    return text;
}

StoreParseResult parseStoreText(std::string_view original) {
    // Owns the converted text that `text` may point into, so it has to outlive the loop. The
    // checksum is then taken over LF line ends, as the writer did.
    std::string plain;
    std::string_view text = original;
    if (text.find("\r\n") != std::string_view::npos) {
        plain = withoutCarriageReturns(text);
        text = plain;
    }
    StoreParseResult result;
    auto note = [&result](std::string problem) {
        if (result.problem.empty() && !problem.empty()) result.problem = std::move(problem);
    };
    if (text.empty()) {
        note("file is empty");
        return result;
    }
    // Must follow the empty test, because all_of is true for empty text.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; })) {
        note("file is filled with zero bytes");
        return result;
    }

    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    std::size_t bodyBegin = 0;
    std::size_t bodyLines = 0;
    bool endSeen = false;
    while (pos < text.size()) {
        std::size_t newline = text.find('\n', pos);
        bool terminated = newline != std::string_view::npos;
        std::size_t lineEnd = terminated ? newline : text.size();
        std::string_view line = text.substr(pos, lineEnd - pos);
        std::size_t next = terminated ? newline + 1 : text.size();
        std::string where = "line " + std::to_string(++lineNumber) + ": ";

        if (lineNumber == 1) {
            if (line != kHeader) note(where + "bad header");
            bodyBegin = next;
        }
        // Cut from "gold 1250", a last line "gold 12" would parse as a good entry with a wrong
        // value, hence this test comes before the others.
        if (!terminated) {
            // A line without its newline may itself be cut short, so none of it is trusted.
            note(where + "cut off (file truncated)");
        } else if (lineNumber == 1) {
            // The header slot never holds an entry.
        } else if (!endSeen && looksLikeEndLine(line)) {
            endSeen = true;
            std::string problem =
                checkEndLine(line, text.substr(bodyBegin, pos - bodyBegin), bodyLines);
            if (!problem.empty()) note(where + problem);
        } else {
            // Lines after the end line are still read as entries, but they no longer count towards
            // bodyLines.
            if (endSeen) {
                note(where + "text after the end line");
            } else {
                // Malformed lines count too: the end line is checked against lines present, not
                // against entries recovered.
                ++bodyLines;
            }
            std::string problem = parseEntryLine(line, result);
            if (!problem.empty()) note(where + problem);
        }
        pos = next;
    }
    // Named at the line where the end line belongs, after the last one read.
    if (!endSeen) note("line " + std::to_string(lineNumber + 1) + ": missing end line");
    return result;
}

}  // namespace ts
