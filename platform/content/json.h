#pragma once
// Reader for the game's hand-edited JSON content files. Besides standard JSON it accepts
// // and /* */ comments and trailing commas, and records where every value starts so that
// loaders can report "file:line:column: message" for content that parses but is wrong.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ts {

// The kind of a parsed JSON value.
enum class JsonKind { Null, Boolean, Number, String, Array, Object };

// One node of a parsed document. Accessors for another kind return an empty default
// (false, 0, "", no elements) rather than failing, so a loader checks the kind first.
struct JsonValue {
    // An object member: key and value, kept in file order.
    using Member = std::pair<std::string, JsonValue>;

    // A null value at an unknown position (line and column 0).
    JsonValue() = default;

    // 1-based line and column of the value's first character; columns count UTF-8
    // characters, a tab counts as one.
    int line = 0;
    int column = 0;

    JsonKind kind() const { return static_cast<JsonKind>(payload_.index()); }
    bool isNull() const { return kind() == JsonKind::Null; }
    bool isBool() const { return kind() == JsonKind::Boolean; }
    bool isNumber() const { return kind() == JsonKind::Number; }
    bool isString() const { return kind() == JsonKind::String; }
    bool isArray() const { return kind() == JsonKind::Array; }
    bool isObject() const { return kind() == JsonKind::Object; }

    // The value of a boolean.
    bool asBool() const { return isBool() && *std::get_if<bool>(&payload_); }
    // The value of a number (integers beyond 2^53 lose precision).
    double asNumber() const { return isNumber() ? *std::get_if<double>(&payload_) : 0.0; }
    // True for a number written without fraction or exponent ("3", "-0"; not "3.0", "3e0").
    bool isInteger() const { return isNumber() && integer_; }
    // The UTF-8 text of a string, escapes resolved.
    const std::string& asString() const;
    // The elements of an array.
    const std::vector<JsonValue>& items() const;
    // The members of an object, in file order.
    const std::vector<Member>& members() const;
    // The value of the object member named `key`, or nullptr if there is none or this is
    // not an object. Linear search: content objects have few members.
    const JsonValue* find(std::string_view key) const;

    // Builders used by the parser; also handy for tests and defaults.
    static JsonValue makeNull(int line, int column);
    static JsonValue makeBool(bool value, int line, int column);
    static JsonValue makeNumber(double value, bool integer, int line, int column);
    static JsonValue makeString(std::string value, int line, int column);
    static JsonValue makeArray(std::vector<JsonValue> items, int line, int column);
    static JsonValue makeObject(std::vector<Member> members, int line, int column);

  private:
    // Alternatives in JsonKind order, so that the index is the kind.
    using Payload = std::variant<std::monostate, bool, double, std::string, std::vector<JsonValue>,
                                 std::vector<Member>>;

    template <typename T>
    static JsonValue make(T payload, int line, int column);

    Payload payload_;
    bool integer_ = false;
};

// Outcome of parseJson: the root value, or an error message.
struct JsonParseResult {
    // The document's root; a null value when parsing failed.
    JsonValue root;
    // "file:line:column: message" for the first problem found; empty on success.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Parses UTF-8 `text` (a leading byte-order mark is skipped). `fileName` only prefixes
// error messages. Never throws; nesting deeper than 256 arrays/objects is an error.
JsonParseResult parseJson(std::string_view text, std::string_view fileName);

// Short name of the value's kind ("null", "boolean", "number", "string", "array", "object")
// for loader messages such as "expected number, found string".
std::string describe(const JsonValue& value);

}  // namespace ts
