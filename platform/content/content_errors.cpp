/*
 * Gathers error messages for a scene file and its includes, then returns them sorted and made
 * printable. Each message is stamped with the current file's index, which setFile switches as a
 * reader enters or leaves an include. Both ways of adding pass through room, which enforces the
 * cap and remembers that something was dropped. lines does the sorting and escaping at the end, so
 * messages may be added in any order.
 */
#include "platform/content/content_errors.h"

#include <algorithm>
#include <charconv>

#include "platform/content/json.h"
#include "platform/file/printable.h"

namespace ts {

// Asking for room when none is left is what sets overflowed_. Fifty messages therefore fit without
// a note, and full() turns true only when the fifty-first is refused.
bool ContentErrors::room() {
    if (overflowed_) return false;
    if (entries_.size() < kMaxErrors) return true;
    overflowed_ = true;
    return false;
}

int ContentErrors::addFile(std::string fileName) {
    // Registering does not switch to the file; setFile must follow. The same name added twice gets
    // two indices.
    files_.push_back(std::move(fileName));
    return static_cast<int>(files_.size()) - 1;
}

void ContentErrors::setFile(int index) {
    // An unknown index is ignored, which keeps current_ a valid index for fileName().
    if (index >= 0 && static_cast<std::size_t>(index) < files_.size()) current_ = index;
}

void ContentErrors::add(int line, int column, std::string_view message) {
    if (!room()) return;
    entries_.push_back({current_, line, column,
                        fileName() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                            ": " + std::string(message)});
}

void ContentErrors::add(const JsonValue& at, std::string_view message) {
    add(at.line, at.column, message);
}

void ContentErrors::addLine(std::string line) {
    if (!room()) return;
    // Line and column 0 sort such a line ahead of the positioned messages of the same file.
    entries_.push_back({current_, 0, 0, std::move(line)});
}

std::vector<std::string> ContentErrors::lines() const {
    // Sorting pointers leaves entries_ in discovery order and moves no strings. The stable sort
    // keeps that order for messages at the same position.
    std::vector<const Entry*> order;
    order.reserve(entries_.size());
    for (const Entry& e : entries_) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->file != b->file) return a->file < b->file;
        return a->line != b->line ? a->line < b->line : a->column < b->column;
    });
    std::vector<std::string> out;
    out.reserve(order.size() + 1);
    // A file name or quoted text with a newline or an escape sequence must not split a line or
    // reach the terminal raw.
    for (const Entry* e : order) out.push_back(escapedText(e->text));
    // Added after sorting so that it comes last. The constructor registers the first file, so
    // front() exists.
    if (overflowed_)
        out.push_back(escapedText(files_.front()) + ": too many errors; only the first " +
                      std::to_string(kMaxErrors) + " are shown");
    return out;
}

bool splitPosition(std::string_view message, int& line, int& column, std::string_view& rest) {
    // from_chars takes a minus sign but no plus or leading space, hence the test for values below
    // 1. A number too large for int fails through ec.
    auto number = [](std::string_view& s, int& out) {
        const char* end = s.data() + s.size();
        auto [p, ec] = std::from_chars(s.data(), end, out);
        if (ec != std::errc() || p == s.data() || out <= 0) return false;
        s.remove_prefix(static_cast<std::size_t>(p - s.data()));
        return true;
    };
    // "12:5: bad value" gives 12, 5 and "bad value"; "12: bad" fails at the second number. The
    // work is done on copies, so a failure leaves the caller's variables as they were.
    std::string_view s = message;
    int l = 0, c = 0;
    if (!number(s, l) || s.substr(0, 1) != ":") return false;
    s.remove_prefix(1);
    if (!number(s, c) || s.substr(0, 2) != ": ") return false;
    s.remove_prefix(2);
    line = l;
    column = c;
    rest = s;
    return true;
}

std::string inQuotes(std::string_view text) {
    constexpr std::size_t kMaxShown = 80;
    if (text.size() <= kMaxShown) return "\"" + escapedText(text) + "\"";
    // If byte 80 continues a character that began at byte 79, the cut moves back to 79 and drops
    // that character whole. The limit counts bytes before escaping.
    std::size_t cut = kMaxShown;
    // Do not split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + escapedText(text.substr(0, cut)) + "...\"";
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

}  // namespace ts
