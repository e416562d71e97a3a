/*
 * Parses JSON, with comments and trailing commas also allowed, into a tree of JsonValue nodes that
 * remember their line and column. parseJson creates a Parser for each text; its parse methods call
 * each other recursively and share one read position that moves forward. On the first error a
 * method records the message and returns false, and each caller passes that up at once. The
 * accessors return empty values for a node of another kind, so callers can chain them and test the
 * kind only where it matters.
 */
#include "platform/content/json.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>
#include <numeric>

namespace ts {

const std::string& JsonValue::asString() const {
    // One shared empty string serves every value that is not a string. An empty result therefore
    // does not tell "" from a wrong kind; the kind has to be tested for that.
    static const std::string kEmpty;
    const auto* text = std::get_if<std::string>(&payload_);
    return text ? *text : kEmpty;
}

const std::vector<JsonValue>& JsonValue::items() const {
    static const std::vector<JsonValue> kEmpty;
    const auto* items = std::get_if<std::vector<JsonValue>>(&payload_);
    return items ? *items : kEmpty;
}

const std::vector<JsonValue::Member>& JsonValue::members() const {
    static const std::vector<Member> kEmpty;
    const auto* members = std::get_if<std::vector<Member>>(&payload_);
    return members ? *members : kEmpty;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    // The first match wins. In a parsed object it is also the only one, because the parser refuses
    // repeated keys. A value that is not an object has no members and gives null.
    for (const Member& member : members()) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

// The argument's type selects the payload alternative, so callers must pass exactly the type that
// is to be stored.
template <typename T>
JsonValue JsonValue::make(T payload, int line, int column) {
    JsonValue v;
    v.payload_ = std::move(payload);
    v.line = line;
    v.column = column;
    return v;
}

JsonValue JsonValue::makeNull(int line, int column) {
    return make(std::monostate{}, line, column);
}
JsonValue JsonValue::makeBool(bool value, int line, int column) {
    return make(value, line, column);
}
JsonValue JsonValue::makeNumber(double value, bool integer, int line, int column) {
    JsonValue v = make(value, line, column);
    // Records how the number was written, not its value: 1.0 and 1e3 are whole but do not count as
    // integers.
    v.integer_ = integer;
    return v;
}
JsonValue JsonValue::makeString(std::string value, int line, int column) {
    return make(std::move(value), line, column);
}
JsonValue JsonValue::makeArray(std::vector<JsonValue> items, int line, int column) {
    return make(std::move(items), line, column);
}
JsonValue JsonValue::makeObject(std::vector<Member> members, int line, int column) {
    return make(std::move(members), line, column);
}

std::string describe(const JsonValue& value) {
    // The names must stay in the order of the kind values, since the kind is used as the index.
    static const char* const kNames[] = {"null", "boolean", "number", "string", "array", "object"};
    size_t index = static_cast<size_t>(value.kind());
    return index < std::size(kNames) ? kNames[index] : "unknown";
}

namespace {

// Bounds the recursion and so the stack that hostile or broken nesting can use. The root is at
// depth 0, so 256 nested containers pass and the 257th fails.
constexpr int kMaxDepth = 256;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
}
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at `pos` (lead byte >= 0x80), or 0.
// Rejects overlong forms, encoded surrogates and code points above U+10FFFF.
size_t utf8SequenceLength(std::string_view s, size_t pos) {
    // Bytes past the end read as 0, which no range below accepts, so a sequence cut off by the end
    // of the text counts as malformed.
    auto at = [&](size_t i) -> unsigned char { return pos + i < s.size() ? s[pos + i] : 0; };
    unsigned char lead = at(0);
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Bytes 0x80 to 0xBF cannot start a character, 0xC0 and 0xC1 could only start overlong forms,
    // and anything above 0xF4 would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) return 0;
    // The second byte's range shrinks for four lead bytes. After 0xE0 or 0xF0 a lower byte would
    // encode a value that fits a shorter form; after 0xED a higher one would give a surrogate, as
    // ED A0 80 would be U+D800; after 0xF4 a higher one would exceed U+10FFFF.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    if (at(1) < lo || at(1) > hi) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!isContinuation(at(i))) return 0;
    }
    return length;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};  // by continuation count
    // U+20AC needs two continuation bytes: the lead is 0xE0 | 2 = 0xE2, then the shifts by 6 and 0
    // give 0x82 and 0xAC. The caller must pass a valid code point that is not a surrogate, as
    // parseEscape does.
    int continuations = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLead[continuations] | (cp >> (6 * continuations)));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6) {
        out += static_cast<char>(0x80 | ((cp >> shift) & 0x3F));
    }
}

struct Position {
    int line = 1;
    int column = 1;
};

// Single-pass recursive-descent parser. Every parse step returns false after recording
// the first error; lines are counted while skipping whitespace and comments (the only
// places a line break may appear) and columns are computed on demand.
class Parser {
  public:
    // Both arguments are kept as views, so the text and the file name must outlive the parser.
    Parser(std::string_view text, std::string_view fileName) : text_(text), file_(fileName) {}

    bool parseDocument(JsonValue& root) {
        // A byte order mark is skipped in all three offsets. Moving pos_ alone would count the
        // mark as a character and put the first value in column 2.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = lineStart_ = columnOffset_ = 3;
        if (!skipSpace()) return false;
        if (atEnd()) return fail(here(), "empty input: expected a JSON value");
        // Space after the root is skipped as well, so that only real content such as the 2 in "1
        // 2" is reported as unexpected.
        if (!parseValue(root, 0) || !skipSpace()) return false;
        if (!atEnd()) return fail(here(), "unexpected " + describeHere() + " after the root value");
        return true;
    }

    std::string error;

  private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // Position of byte `offset` on the current line; offsets asked for only move forward
    // along a line, so columns cost O(1) amortised.
    Position positionAt(size_t offset) {
        // An offset behind the last one asked for restarts the count at the start of the line. It
        // must still lie on the current line, because earlier line starts are not kept.
        if (offset < columnOffset_) {
            columnOffset_ = lineStart_;
            column_ = 1;
        }
        for (; columnOffset_ < offset && columnOffset_ < text_.size(); ++columnOffset_) {
            // Columns count characters, not bytes: a two-byte letter moves the column by one,
            // since its continuation byte is passed over.
            if (!isContinuation(text_[columnOffset_])) ++column_;
        }
        return {line_, column_};
    }
    Position here() { return positionAt(pos_); }

    bool fail(Position at, const std::string& message) {
        // Returns false so that callers can end with "return fail(...)". Another call would
        // overwrite the message, so a failed step must be passed up without trying anything else.
        error = std::string(file_) + ":" + std::to_string(at.line) + ":" +
                std::to_string(at.column) + ": " + message;
        return false;
    }

    // The character at the read position, quoted, for messages.
    std::string describeHere() const {
        if (atEnd()) return "end of input";
        unsigned char c = text_[pos_];
        if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
        // A well-formed character is shown whole; control characters and malformed bytes are shown
        // in hex, which keeps the message itself valid UTF-8.
        if (size_t n = c >= 0x80 ? utf8SequenceLength(text_, pos_) : 0) {
            return "'" + std::string(text_.substr(pos_, n)) + "'";
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
        return buf;
    }

    void newLine() {
        // The read position must be on the '\n'. The column count restarts at the byte after it;
        // without that, later columns would go on counting from the old line.
        ++pos_;
        ++line_;
        lineStart_ = columnOffset_ = pos_;
        column_ = 1;
    }

    // Skips whitespace and comments; fails on an unterminated comment or a stray '/'.
    bool skipSpace() {
        while (!atEnd()) {
            char c = text_[pos_];
            char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
            if (c == '\n') {
                newLine();
            } else if (c == ' ' || c == '\t' || c == '\r') {
                // A '\r' is plain space here, so "\r\n" counts as one line break, through its
                // '\n'.
                ++pos_;
            } else if (c == '/' && next == '/') {
                while (!atEnd() && text_[pos_] != '\n') ++pos_;
            } else if (c == '/' && next == '*') {
                // The opening position is taken before moving on, because an unterminated comment
                // is reported where it starts and not at the end of the text.
                Position start = here();
                pos_ += 2;
                while (!atEnd() && !(text_[pos_] == '*' && peekAt(1) == '/')) {
                    // Line breaks inside a comment must go through newLine too, or each later
                    // position would name too small a line.
                    if (text_[pos_] == '\n')
                        newLine();
                    else
                        ++pos_;
                }
                if (atEnd()) return fail(start, "unterminated comment: missing '*/'");
                pos_ += 2;
            } else if (c == '/') {
                return fail(here(), "unexpected '/': comments start with // or /*");
            } else {
                return true;
            }
        }
        return true;
    }
    char peekAt(size_t ahead) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    bool parseValue(JsonValue& out, int depth) {
        // Space must already be skipped, so that start is the value's first character. The first
        // character alone picks the parser. At the end of the text peek gives '\0', which matches
        // none of them and ends in the last message.
        Position start = here();
        char c = peek();
        if (c == '{' || c == '[') {
            if (depth >= kMaxDepth) {
                return fail(start, "nesting too deep (more than 256 nested arrays/objects)");
            }
            return c == '{' ? parseObject(out, start, depth + 1)
                            : parseArray(out, start, depth + 1);
        }
        if (c == '"') {
            std::string text;
            if (!parseString(text, start)) return false;
            out = JsonValue::makeString(std::move(text), start.line, start.column);
            return true;
        }
        if (c == '-' || isDigit(c)) return parseNumber(out, start);
        if (isWordChar(c)) return parseWord(out, start);
        return fail(start, "expected a value, found " + describeHere());
    }

    bool parseArray(JsonValue& out, Position start, int depth) {
        ++pos_;  // '['
        std::vector<JsonValue> items;
        while (true) {
            if (!skipSpace()) return false;
            // Reached at the start and after each comma, which is what admits "[1,]". "[,]" still
            // fails, because parseValue finds a comma where a value should be.
            if (peek() == ']') break;  // empty array, or trailing comma
            if (atEnd()) return failUnclosed("array", start);
            // The element is parsed in place. The reference stays valid because nested arrays grow
            // vectors of their own, not this one.
            items.emplace_back();
            if (!parseValue(items.back(), depth) || !skipSpace()) return false;
            if (peek() == ',') {
                ++pos_;
            } else if (peek() != ']') {
                if (atEnd()) return failUnclosed("array", start);
                return fail(here(), "expected ',' or ']' after array element");
            }
        }
        ++pos_;  // ']'
        out = JsonValue::makeArray(std::move(items), start.line, start.column);
        return true;
    }

    bool parseObject(JsonValue& out, Position start, int depth) {
        ++pos_;  // '{'
        std::vector<JsonValue::Member> members;
        // Runs parallel to members: the same index gives a key and the place it was written, so
        // both must be extended together.
        std::vector<Position> keyPositions;
        while (true) {
            if (!skipSpace()) return false;
            if (peek() == '}') break;  // empty object, or trailing comma
            if (atEnd()) return failUnclosed("object", start);
            if (peek() != '"') {
                return fail(here(), "expected a quoted key or '}', found " + describeHere());
            }
            Position keyStart = here();
            std::string key;
            if (!parseString(key, keyStart) || !skipSpace()) return false;
            if (peek() != ':') return fail(here(), "expected ':' after object key");
            ++pos_;
            if (!skipSpace()) return false;
            // Without this test, text ending after the colon would be reported as a missing value
            // instead of an unclosed object.
            if (atEnd()) return failUnclosed("object", start);
            members.emplace_back(std::move(key), JsonValue());
            keyPositions.push_back(keyStart);
            if (!parseValue(members.back().second, depth) || !skipSpace()) return false;
            if (peek() == ',') {
                ++pos_;
            } else if (peek() != '}') {
                if (atEnd()) return failUnclosed("object", start);
                return fail(here(), "expected ',' or '}' after object member");
            }
        }
        ++pos_;  // '}'
        // Done once the object is complete, so a syntax error inside it is reported before a
        // repeated key, and a nested object's repeated key before one of its parent.
        if (!checkDuplicateKeys(members, keyPositions)) return false;
        out = JsonValue::makeObject(std::move(members), start.line, start.column);
        return true;
    }

    // Sorting member indices keeps large objects O(n log n); the later of two equal keys
    // is the one reported.
    bool checkDuplicateKeys(const std::vector<JsonValue::Member>& members,
                            const std::vector<Position>& keyPositions) {
        if (members.size() < 2) return true;
        std::vector<size_t> order(members.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Ties are broken by index so that equal keys stand side by side in written order. Keys b,
        // a, b sort to indices 1, 0, 2; the pair 0 and 2 matches, and the error is placed at 2 and
        // names 0 as the first.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            int c = members[a].first.compare(members[b].first);
            return c != 0 ? c < 0 : a < b;
        });
        for (size_t i = 1; i < order.size(); ++i) {
            if (members[order[i - 1]].first != members[order[i]].first) continue;
            Position first = keyPositions[order[i - 1]];
            return fail(keyPositions[order[i]],
                        "duplicate key \"" + members[order[i]].first + "\" (first defined at " +
                            std::to_string(first.line) + ":" + std::to_string(first.column) + ")");
        }
        return true;
    }

    bool failUnclosed(const char* what, Position start) {
        return fail(here(), std::string("unexpected end of input: ") + what + " opened at " +
                                std::to_string(start.line) + ":" + std::to_string(start.column) +
                                " is not closed");
    }

    // Reads the string whose opening quote is at the read position into `out`.
    bool parseString(std::string& out, Position start) {
        ++pos_;  // '"'
        while (true) {
            // Plain ASCII is gathered as a run and appended in one go; the run stops at a quote, a
            // backslash, a control character or a non-ASCII byte, each handled below.
            size_t runStart = pos_;
            while (!atEnd()) {
                unsigned char c = text_[pos_];
                if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
                ++pos_;
            }
            out.append(text_.substr(runStart, pos_ - runStart));
            if (atEnd()) return fail(start, "unterminated string: missing closing '\"'");
            unsigned char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                if (!parseEscape(out, start)) return false;
            } else if (c == '\n' || c == '\r') {
                // A raw line break ends the string as an error at its opening quote, where the
                // missing quote is easier to find than further on. It also means that strings
                // never need to count lines.
                return fail(start, "unterminated string: line ends before the closing '\"'");
            } else if (c < 0x20) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "control character U+%04X in string; use an escape",
                              c);
                return fail(here(), buf);
            } else {
                // Only bytes from 0x80 up are left here. They are checked before copying, so
                // parsed strings hold valid UTF-8.
                size_t n = utf8SequenceLength(text_, pos_);
                if (n == 0) return fail(here(), "invalid UTF-8 in string");
                out.append(text_.substr(pos_, n));
                pos_ += n;
            }
        }
    }

    bool parseEscape(std::string& out, Position stringStart) {
        Position at = here();
        ++pos_;  // '\'
        if (atEnd()) return fail(stringStart, "unterminated string: missing closing '\"'");
        char e = text_[pos_];
        // Each single-letter escape followed by the character it stands for.
        static constexpr std::string_view kSimple = "\"\"\\\\//b\bf\fn\nr\rt\t";
        // Steps over pairs: the even place holds the letter after the backslash, the odd one the
        // character to append. For "\n" the letter n is found and a line feed is added.
        for (size_t i = 0; i < kSimple.size(); i += 2) {
            if (e == kSimple[i]) {
                out += kSimple[i + 1];
                ++pos_;
                return true;
            }
        }
        if (e != 'u') {
            // A visible ASCII character can be quoted as it is; a space, control character or byte
            // of a longer character goes through describeHere, which needs pos_ to be still on it.
            if (e > 0x20 && e < 0x7F) {
                return fail(at, std::string("invalid escape '\\") + e + "' in string");
            }
            return fail(at, "invalid escape: '\\' followed by " + describeHere());
        }
        ++pos_;
        uint32_t cp = 0;
        if (!readHex4(cp)) return fail(at, "invalid \\u escape: expected four hex digits");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (peek() != '\\' || peekAt(1) != 'u') return failSurrogate(at);
            pos_ += 2;
            if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) return failSurrogate(at);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return failSurrogate(at);
        }
        appendUtf8(out, cp);
        return true;
    }
    bool failSurrogate(Position at) {
        return fail(at,
                    "unpaired surrogate in \\u escape (expected a \\uD800-\\uDBFF "
                    "\\uDC00-\\uDFFF pair)");
    }

    bool readHex4(uint32_t& value) {
        // pos_ is at most the text's size, so the subtraction cannot wrap. The end test below is
        // needed because from_chars stops without an error at the first character that is not a
        // hex digit, as in "12G4".
        if (text_.size() - pos_ < 4) return false;
        auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
        if (ec != std::errc() || end != text_.data() + pos_ + 4) return false;
        pos_ += 4;
        return true;
    }

    // Strict JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool parseNumber(JsonValue& out, Position start) {
        // The grammar is checked by hand first, because from_chars alone would take forms that
        // JSON forbids, such as "1." or "inf". It then converts exactly the characters that were
        // scanned.
        size_t begin = pos_;
        bool integer = true;
        if (peek() == '-') ++pos_;
        if (!isDigit(peek())) return fail(here(), "expected a digit after '-'");
        // Applies after a minus sign as well: "-012" is refused, while "0", "-0" and "0.5" pass.
        if (peek() == '0' && isDigit(peekAt(1))) {
            return fail(start, "leading zeros are not allowed in numbers");
        }
        while (isDigit(peek())) ++pos_;
        if (peek() == '.') {
            integer = false;
            ++pos_;
            if (!isDigit(peek())) return fail(here(), "expected a digit after the decimal point");
            while (isDigit(peek())) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            integer = false;
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!isDigit(peek())) return fail(here(), "expected a digit in the exponent");
            while (isDigit(peek())) ++pos_;
        }
        double value = 0;
        auto [end, ec] = std::from_chars(text_.data() + begin, text_.data() + pos_, value);
        // The form is already known to be right, so what fails here is a magnitude that double
        // cannot hold, such as 1e999.
        if (ec != std::errc() || end != text_.data() + pos_) {
            return fail(start, "number out of range");
        }
        out = JsonValue::makeNumber(value, integer, start.line, start.column);
        return true;
    }

    bool parseWord(JsonValue& out, Position start) {
        size_t begin = pos_;
        while (isWordChar(peek())) ++pos_;
        // The whole word is taken before comparing, so "trueish" is reported as one bad literal
        // and not as true followed by stray text.
        std::string_view word = text_.substr(begin, pos_ - begin);
        if (word == "true" || word == "false") {
            out = JsonValue::makeBool(word == "true", start.line, start.column);
        } else if (word == "null") {
            out = JsonValue::makeNull(start.line, start.column);
        } else {
            // Keeps the message short. Word characters are ASCII, so the cut cannot split a
            // character.
            if (word.size() > 32) word = word.substr(0, 32);
            return fail(start, "invalid literal '" + std::string(word) +
                                   "' (expected true, false, null, a number, a string, an "
                                   "array or an object)");
        }
        return true;
    }

    std::string_view text_;
    std::string_view file_;
    // Moves forward only and stays at or below the text's size.
    size_t pos_ = 0;
    int line_ = 1;
    // Where positionAt restarts its count when asked for an offset behind columnOffset_.
    size_t lineStart_ = 0;     // offset of the current line's first byte
    size_t columnOffset_ = 0;  // offset whose column is column_, on the current line
    int column_ = 1;
};

}  // namespace

JsonParseResult parseJson(std::string_view text, std::string_view fileName) {
    JsonParseResult result;
    try {
        Parser parser(text, fileName);
        if (!parser.parseDocument(result.root)) {
            // The root may already be filled when the error comes, as in "[1] x", so it is reset
            // and a failed parse hands out no partial tree.
            result.root = JsonValue();
            result.error = std::move(parser.error);
        }
    } catch (const std::exception&) {  // allocation failure; nothing else throws
        result.root = JsonValue();
        result.error = std::string(fileName) + ":1:1: out of memory while parsing";
    }
    return result;
}

}  // namespace ts
