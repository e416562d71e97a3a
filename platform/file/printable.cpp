/*
 * Rewrites text byte by byte, turning control characters into visible escapes and passing the rest
 * through, including UTF-8 bytes.
 */
#include "platform/file/printable.h"

namespace ts {

std::string escapedText(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly pass the test for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xfu];
        } else {
            out += c;
        }
    }
    return out;
}

std::string printablePath(const std::filesystem::path& path) {
    return escapedText(path.string());
}

}  // namespace ts
