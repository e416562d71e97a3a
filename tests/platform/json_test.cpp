/*
 * Feeds texts to parseJson and checks either the tree that comes back or the error that is
 * reported. Good documents are rendered back to compact text by dump(), so one string comparison
 * covers structure, member order and number kind; positions and accessors are checked on single
 * nodes. Rejected input must give a null root and an error that starts with file name, line and
 * column. Later tests build their input in loops to reach the nesting limit, cut a document at
 * each byte and repeat a key among thousands.
 */
#include "platform/content/json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace ts {
namespace {

// Compact rendering of a tree for comparing whole documents; strings are not re-escaped,
// so the inputs below avoid quotes and backslashes inside strings.
std::string dump(const JsonValue& v) {
    switch (v.kind()) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Boolean:
            return v.asBool() ? "true" : "false";
        case JsonKind::Number: {
            // to_chars without a precision writes the shortest digits that read back as the same
            // number, at most 24 characters for a double. It adds no terminator, which is why the
            // string is built from the start and end pointers.
            char buf[32];
            auto end = std::to_chars(buf, buf + sizeof buf, v.asNumber()).ptr;
            // The suffix keeps 3.0 and 3 apart, since both print as 3: a literal with a fraction
            // or exponent comes out as 3f.
            return std::string(buf, end) + (v.isInteger() ? "" : "f");
        }
        case JsonKind::String:
            return "\"" + v.asString() + "\"";
        case JsonKind::Array: {
            std::string out = "[";
            // A size above 1 means something already follows the opening bracket, so a comma is
            // due. For [1, []] the string grows from "[" to "[1" to "[1,[]" before the closing
            // bracket is added.
            for (const JsonValue& item : v.items()) out += (out.size() > 1 ? "," : "") + dump(item);
            return out + "]";
        }
        case JsonKind::Object: {
            std::string out = "{";
            for (const auto& [key, value] : v.members()) {
                out += (out.size() > 1 ? "," : "") + ("\"" + key + "\":") + dump(value);
            }
            return out + "}";
        }
    }
    return "?";
}

JsonParseResult parse(std::string_view text) {
    return parseJson(text, "f.json");
}

struct GoodCase {
    const char* text;
    const char* expected;  // dump() of the root; non-integer numbers carry an "f"
};

TEST(JsonParse, AcceptsGoodDocuments) {
    // Beyond strict JSON the parser accepts both comment styles, one trailing comma in an array or
    // object, and a leading byte order mark. A block comment ends at a star directly followed by a
    // slash, so "* /" with a space does not close one. Keys may be empty and differ by case.
    const GoodCase cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"false", "false"},
        {"0", "0"},
        {"-0", "-0"},
        {"42", "42"},
        {"-12.5e+2", "-1250f"},
        {"1E-2", "0.01f"},
        {"3.0", "3f"},
        {"\"plain text\"", "\"plain text\""},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ 1 , [ ] , { } ]", "[1,[],{}]"},
        {"[1, 2,]", "[1,2]"},
        {"{\"a\": 1, \"b\": [true,],}", "{\"a\":1,\"b\":[true]}"},
        {"{\"z\":1,\"a\":2,\"m\":3}", "{\"z\":1,\"a\":2,\"m\":3}"},
        {"// header\n[1, /* two */ 2] // tail", "[1,2]"},
        {"/* multi\n line */ {\"a\" /* k */ : /* v */ 1}", "{\"a\":1}"},
        {"/**/1/***/", "1"},
        {"/* a * / b ** */ 7", "7"},
        {"[1] // no newline at end", "[1]"},
        {"\r\n\t[\r\n1\r\n]\r\n", "[1]"},
        {"\xEF\xBB\xBF{\"bom\": null}", "{\"bom\":null}"},
        {"{\"a\":{\"b\":{\"c\":[[\"deep\"]]}}}", "{\"a\":{\"b\":{\"c\":[[\"deep\"]]}}}"},
        {"{\"\": 0, \"A\": 1, \"a\": 2}", "{\"\":0,\"A\":1,\"a\":2}"},
    };
    for (const GoodCase& c : cases) {
        JsonParseResult r = parse(c.text);
        ASSERT_TRUE(r.ok()) << c.text << "\n" << r.error;
        EXPECT_EQ(dump(r.root), c.expected) << c.text;
    }
}

TEST(JsonParse, ResolvesEscapesToUtf8) {
    // The expected side is std::string because one row holds a zero byte: std::string("a\0b", 3)
    // gives the length, where a plain literal would stop after a. In the surrogate rows, D83D and
    // DE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four UTF-8 bytes; DBFF
    // with DFFF reaches the top code point, 0x10FFFF.
    const std::pair<const char*, std::string> cases[] = {
        {R"("\" \\ \/ \b \f \n \r \t")", "\" \\ / \b \f \n \r \t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"raw \xC3\xA9 \xF0\x9F\x98\x80 \x7F\"", "raw \xC3\xA9 \xF0\x9F\x98\x80 \x7F"},
    };
    for (const auto& [text, expected] : cases) {
        JsonParseResult r = parse(text);
        ASSERT_TRUE(r.ok()) << text << "\n" << r.error;
        EXPECT_EQ(r.root.asString(), expected) << text;
    }
}

TEST(JsonParse, MarksIntegerLiteralsOnly) {
    // isInteger() follows the spelling, not the value: 7, 7.0 and 7e0 are the same number, but a
    // fraction or exponent makes it false.
    const std::pair<const char*, bool> cases[] = {
        {"7", true},    {"-0", true},   {"123456789012", true},
        {"7.0", false}, {"7e0", false}, {"-1.5", false},
    };
    for (const auto& [text, integer] : cases) {
        JsonParseResult r = parse(text);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.root.isInteger(), integer) << text;
    }
    EXPECT_DOUBLE_EQ(parse("123456789012").root.asNumber(), 123456789012.0);
    EXPECT_FALSE(parse("\"7\"").root.isInteger());
}

TEST(JsonParse, RecordsLineAndColumnOfEveryValue) {
    // Columns count characters, not bytes: "é" and the tab are one column each.
    const char* text =
        "// route\n"
        "{\r\n"
        "  \"name\": \"\xC3\xA9t\xC3\xA9\", \"speed\": 80,\n"
        "\t\"stops\": [\n"
        "    /* first */ {\"id\": 1},\n"
        "    null]\n"
        "}";
    JsonParseResult r = parse(text);
    ASSERT_TRUE(r.ok()) << r.error;
    const JsonValue& root = r.root;
    EXPECT_EQ(root.line, 2);
    EXPECT_EQ(root.column, 1);
    const JsonValue* name = root.find("name");
    const JsonValue* speed = root.find("speed");
    const JsonValue* stops = root.find("stops");
    ASSERT_TRUE(name && speed && stops);
    // Positions belong to the value, not its key. The name value starts at column 11 and its five
    // characters, quotes included, run to 15, which puts 80 at 27; counting bytes would give 29.
    EXPECT_EQ(name->line, 3);
    EXPECT_EQ(name->column, 11);
    EXPECT_EQ(speed->line, 3);
    EXPECT_EQ(speed->column, 27);
    EXPECT_EQ(stops->line, 4);
    EXPECT_EQ(stops->column, 11);
    ASSERT_EQ(stops->items().size(), 2u);
    const JsonValue& first = stops->items()[0];
    EXPECT_EQ(first.line, 5);
    EXPECT_EQ(first.column, 17);
    ASSERT_NE(first.find("id"), nullptr);
    EXPECT_EQ(first.find("id")->column, 24);
    EXPECT_EQ(stops->items()[1].line, 6);
    EXPECT_EQ(stops->items()[1].column, 5);
}

TEST(JsonValue, FindAndAccessorsOfOtherKinds) {
    JsonParseResult r = parse(R"({"a": 1, "b": "two", "ab": [3]})");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_NE(r.root.find("b"), nullptr);
    EXPECT_EQ(r.root.find("b")->asString(), "two");
    // Lookup matches the whole key and its case: neither "A" nor the empty string finds "a", and
    // "b" above is not confused with "ab".
    EXPECT_EQ(r.root.find("A"), nullptr);
    EXPECT_EQ(r.root.find(""), nullptr);
    // Accessors of another kind give empty defaults instead of failing.
    const JsonValue& list = *r.root.find("ab");
    EXPECT_EQ(list.find("a"), nullptr);
    EXPECT_EQ(list.asString(), "");
    EXPECT_EQ(list.asNumber(), 0);
    EXPECT_TRUE(r.root.items().empty());
    EXPECT_TRUE(list.members().empty());
}

TEST(JsonValue, DescribeNamesEachKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"null", "null"},    {"false", "boolean"}, {"1.5", "number"},
        {"\"s\"", "string"}, {"[]", "array"},      {"{}", "object"},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(describe(parse(text).root), name) << text;
}

struct BadCase {
    const char* text;
    const char* where;    // expected "file:line:column: " prefix
    const char* message;  // expected part of the message
};

TEST(JsonParse, RejectsBadDocumentsNamingLineAndColumn) {
    const BadCase cases[] = {
        // Empty input and trailing garbage.
        {"", "f.json:1:1: ", "empty input"},
        {"  // only a comment\n  ", "f.json:2:3: ", "empty input"},
        {"[1] x", "f.json:1:5: ", "unexpected 'x' after the root value"},
        {"1 2", "f.json:1:3: ", "after the root value"},
        {"{} }", "f.json:1:4: ", "after the root value"},
        // Structure.
        {"[1 2]", "f.json:1:4: ", "expected ',' or ']' after array element"},
        {"{\"a\":1 \"b\":2}", "f.json:1:8: ", "expected ',' or '}' after object member"},
        {"{\"a\" 1}", "f.json:1:6: ", "expected ':' after object key"},
        {"{a: 1}", "f.json:1:2: ", "expected a quoted key or '}', found 'a'"},
        {"{,}", "f.json:1:2: ", "expected a quoted key"},
        {"[1,,2]", "f.json:1:4: ", "expected a value, found ','"},
        {"[,]", "f.json:1:2: ", "expected a value, found ','"},
        {"{\"a\":}", "f.json:1:6: ", "expected a value, found '}'"},
        {"[1,]]", "f.json:1:5: ", "after the root value"},
        {"[1, 2", "f.json:1:6: ", "array opened at 1:1 is not closed"},
        {"{\"a\": [1]\n", "f.json:2:1: ", "object opened at 1:1 is not closed"},
        {"{\"a\":", "f.json:1:6: ", "object opened at 1:1 is not closed"},
        {"{\"x\":1, \"y\":2, \"x\":3}",
         "f.json:1:16: ", "duplicate key \"x\" (first defined at 1:2)"},
        {"{\"k\":{\"k\":1,\n \"k\":2}}", "f.json:2:2: ", "duplicate key \"k\""},
        // Literals and numbers.
        {"tru", "f.json:1:1: ", "invalid literal 'tru'"},
        {"[True]", "f.json:1:2: ", "invalid literal 'True'"},
        {"NaN", "f.json:1:1: ", "invalid literal"},
        {"01", "f.json:1:1: ", "leading zeros"},
        {"-007", "f.json:1:1: ", "leading zeros"},
        {"-", "f.json:1:2: ", "expected a digit after '-'"},
        {"-x", "f.json:1:2: ", "expected a digit after '-'"},
        {"1.", "f.json:1:3: ", "expected a digit after the decimal point"},
        {"[1.e5]", "f.json:1:4: ", "expected a digit after the decimal point"},
        {"1e+", "f.json:1:4: ", "expected a digit in the exponent"},
        {".5", "f.json:1:1: ", "expected a value, found '.'"},
        {"+1", "f.json:1:1: ", "expected a value, found '+'"},
        {"[1e400]", "f.json:1:2: ", "number out of range"},
        // Strings.
        {"\"abc", "f.json:1:1: ", "unterminated string"},
        {"[\n  \"ab\ncd\"]", "f.json:2:3: ", "unterminated string: line ends"},
        {"\"a\tb\"", "f.json:1:3: ", "control character U+0009 in string"},
        {"\"a\x01\"", "f.json:1:3: ", "control character U+0001"},
        {"\"\\x\"", "f.json:1:2: ", "invalid escape '\\x' in string"},
        {"\"\\\n\"", "f.json:1:2: ", "invalid escape: '\\' followed by byte 0x0A"},
        {"\"\\", "f.json:1:1: ", "unterminated string"},
        {"\"\\u12G4\"", "f.json:1:2: ", "expected four hex digits"},
        {"\"\\u12\"", "f.json:1:2: ", "expected four hex digits"},
        {"\"\\u+123\"", "f.json:1:2: ", "expected four hex digits"},
        {"\"ab\\uD83D\"", "f.json:1:4: ", "unpaired surrogate"},
        {"\"\\uD83D\\u0041\"", "f.json:1:2: ", "unpaired surrogate"},
        {"\"\\uDE00\"", "f.json:1:2: ", "unpaired surrogate"},
        {"\"\xC3\"", "f.json:1:2: ", "invalid UTF-8"},
        {"\"\xC0\xAF\"", "f.json:1:2: ", "invalid UTF-8"},
        {"\"\xED\xA0\x80\"", "f.json:1:2: ", "invalid UTF-8"},
        {"\"\xF4\x90\x80\x80\"", "f.json:1:2: ", "invalid UTF-8"},
        {"\"\xFF\"", "f.json:1:2: ", "invalid UTF-8"},
        {"[\"\xC3\xA9\" 1]", "f.json:1:6: ", "expected ',' or ']'"},
        // Comments.
        {"/* open", "f.json:1:1: ", "unterminated comment"},
        {"[1,\n /* a\n b *", "f.json:2:2: ", "unterminated comment"},
        {"1 / 2", "f.json:1:3: ", "comments start with // or /*"},
        {"[1]/", "f.json:1:4: ", "comments start with // or /*"},
        // Line counting through comments, strings and CRLF.
        {"{\r\n  \"a\": [\r\n    1, // x\r\n    2\r\n  ]\r\n  \"b\": 3\r\n}",
         "f.json:6:3: ", "expected ',' or '}' after object member"},
        {"\xEF\xBB\xBF", "f.json:1:1: ", "empty input"},
        {"\xEF\xBB\xBF #", "f.json:1:2: ", "expected a value, found '#'"},
    };
    for (const BadCase& c : cases) {
        JsonParseResult r = parse(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        // With start position 0, rfind can match only at the beginning, so this is a prefix test;
        // the message may then stand anywhere in the error.
        EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << c.text << "\n" << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << "\n" << r.error;
        // A failed parse must not hand out a partly built tree.
        EXPECT_TRUE(r.root.isNull()) << c.text;
    }
}

TEST(JsonParse, LimitsNestingTo256Levels) {
    std::string ok = std::string(256, '[') + std::string(256, ']');
    EXPECT_TRUE(parse(ok).ok()) << parse(ok).error;

    std::string tooDeep = std::string(257, '[') + std::string(257, ']');
    // The 257th bracket is also the 257th character, so the reported column names the first
    // bracket over the limit.
    JsonParseResult r = parse(tooDeep);
    EXPECT_EQ(r.error, "f.json:1:257: nesting too deep (more than 256 nested arrays/objects)");

    std::string objects;
    for (int i = 0; i < 300; ++i) objects += "{\"a\":";
    EXPECT_NE(parse(objects).error.find("nesting too deep"), std::string::npos);

    // A hostile file fails at the limit instead of exhausting the stack.
    EXPECT_NE(parse(std::string(1'000'000, '[')).error.find("nesting too deep"), std::string::npos);
}

TEST(JsonParse, EveryTruncationOfADocumentFailsCleanly) {
    // Cutting this text byte by byte lands inside a two-byte character, a comment, a number,
    // literals, an escape and a surrogate pair. The document ends with its closing brace, so no
    // shorter prefix is complete; otherwise the loop below could meet a valid one.
    const std::string text =
        "{\"route\": \"n\xC3\xA9\", /* c */ \"list\": [1.5e3, -2, true, null, "
        "\"\\uD83D\\uDE00\"],\n"
        " \"obj\": {\"k\": false,}, // end\n}";
    ASSERT_TRUE(parse(text).ok()) << parse(text).error;
    for (size_t n = 0; n < text.size(); ++n) {
        // The view is cut at n, but the rest of the text still follows in memory, so a parser that
        // ran past the view's length would meet more input instead of the end.
        JsonParseResult r = parse(std::string_view(text).substr(0, n));
        ASSERT_FALSE(r.ok()) << n;
        EXPECT_EQ(r.error.rfind("f.json:", 0), 0u) << n << ": " << r.error;
    }
}

TEST(JsonParse, ManyMembersStillDetectDuplicates) {
    std::string text = "{";
    for (int i = 0; i < 2000; ++i) {
        text += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    }
    EXPECT_TRUE(parse(text + "}").ok());
    JsonParseResult r = parse(text + "\"key1234\": 0}");
    EXPECT_EQ(
        r.error.rfind("f.json:2001:1: duplicate key \"key1234\" (first defined at 1235:1)", 0), 0u)
        << r.error;
}

}  // namespace
}  // namespace ts
