/*
 * Turns script text into a list of commands in time order, stopping at the first bad line.
 * parseScript cuts the text into lines, splitWords cuts a line into words, and readCommand fills a
 * ScriptCommand from the words after the time. These helpers report errors as plain strings, empty
 * for success, and parseScript puts the file name and line number in front. convertArgument serves
 * both the check of a call during parsing and the real conversion when the call runs.
 */
#include "app/lib/scenario_script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/lib/number_text.h"
#include "platform/file/bounded_read.h"

namespace ts {

namespace {

std::string withQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Splits one line into words. A word in double quotes may hold spaces (with \"
// and \\ escapes); `#` at the start of a word begins a comment.
std::string splitWords(std::string_view line, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word starts, so "Level#2" stays one word.
        if (c == '#') break;
        std::string word;
        // The closing quote ends the word even with no space after it, and "" gives an empty word.
        // A quote in the middle of a bare word is an ordinary character.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character is kept as it stands, so \n in a quoted
                // word remains two characters.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    q = line[i++];
                word += q;
            }
            if (!closed) return "unterminated quoted text";
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return "";
}

// Numbers the player hands on as float or int must fit, or the conversion would be undefined
// or silently wrap.
bool fitsFloat(double value) {
    // A finite double can still be too large: 1e39 is refused, as float ends near 3.4e38.
    return std::fabs(value) <= std::numeric_limits<float>::max();
}
bool fitsInt(long long value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

const char* const kVerbs = "press, call, slider, toggle, enter, wait-until, quit";

// Reads the command after "at TIME"; returns an error message or "".
std::string readCommand(const std::vector<std::string>& w, ScriptCommand& cmd,
                        const KindRegistry* kinds) {
    // The caller must pass at least three words; parseScript checks this first.
    const std::string& verb = w[2];
    std::size_t expected = 0;  // the number of words the command takes, "at TIME" included
    if (verb == "press" || verb == "enter") {
        if (w.size() < 4) return verb + " needs an object name";
        cmd.verb = verb == "press" ? ScriptVerb::Press : ScriptVerb::Enter;
        cmd.target = w[3];
        expected = 4;
    } else if (verb == "call") {
        if (w.size() < 4) return "call needs Kind.operation";
        // The first dot separates the two names, so "A.b.c" means operation "b.c" of kind "A".
        // Texts such as ".b" and "A." are refused, as one side would be empty.
        auto dot = w[3].find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == w[3].size())
            return "call: write the target as Kind.operation, found " + withQuotes(w[3]);
        cmd.verb = ScriptVerb::Call;
        cmd.target = w[3].substr(0, dot);
        cmd.operation = w[3].substr(dot + 1);
        // Left unset when no word is given, which convertArgument treats differently from an empty
        // quoted word.
        if (w.size() > 4) cmd.argument = w[4];
        // An upper limit here: a call without an argument has four words and passes the check at
        // the end.
        expected = 5;
        if (kinds) {
            const KindInfo* kind = kinds->find(cmd.target);
            if (!kind) return "call: no component kind " + withQuotes(cmd.target);
            const OperationInfo* op = kind->operation(cmd.operation);
            if (!op)
                return "call: " + cmd.target + " has no operation " + withQuotes(cmd.operation);
            // Only the error matters here; the converted value is dropped. For a slider argument
            // the check ends at its presence, since the object is looked up when the call runs.
            OperationArg arg;
            std::string error = convertArgument(*op, cmd.target, cmd.argument, arg);
            if (!error.empty()) return "call: " + error;
        }
    } else if (verb == "slider") {
        if (w.size() < 5) return "slider needs an object name and a value";
        auto v = parseNumber(w[4]);
        // Checked now because the player narrows the value to float.
        if (!v || !fitsFloat(*v))
            return "slider: bad value " + withQuotes(w[4]) + ", expected a number";
        cmd.verb = ScriptVerb::Slider;
        cmd.target = w[3];
        cmd.value = *v;
        expected = 5;
    } else if (verb == "toggle") {
        if (w.size() < 5) return "toggle needs an object name and on or off";
        const std::string& state = w[4];
        if (state == "on" || state == "true") {
            cmd.on = true;
        } else if (state == "off" || state == "false") {
            cmd.on = false;
        } else {
            return "toggle: expected on or off, found " + withQuotes(state);
        }
        cmd.verb = ScriptVerb::Toggle;
        cmd.target = w[3];
        expected = 5;
    } else if (verb == "wait-until") {
        if (w.size() < 5 || w[3] != "scene") return "wait-until needs \"scene NAME\"";
        cmd.verb = ScriptVerb::WaitForScene;
        cmd.target = w[4];
        expected = 5;
    } else if (verb == "quit") {
        cmd.verb = ScriptVerb::Quit;
        expected = 3;
    } else {
        return "unknown command " + withQuotes(verb) + " (known: " + kVerbs + ")";
    }
    // Words are counted from zero, so w[expected] is the first one too many. "at 2 press big door"
    // has five words where four are expected and reports "door", which catches a name with a space
    // left unquoted.
    if (w.size() > expected) return "unexpected " + withQuotes(w[expected]) + " after " + verb;
    return "";
}

}  // namespace

// Gives the verb and its target without the time, argument or value, as the player puts this in
// front of its log messages.
std::string ScriptCommand::describe() const {
    switch (verb) {
        case ScriptVerb::Press:
            return "press " + target;
        case ScriptVerb::Call:
            return "call " + target + "." + operation;
        case ScriptVerb::Slider:
            return "slider " + target;
        case ScriptVerb::Toggle:
            return "toggle " + target;
        case ScriptVerb::Enter:
            return "enter " + target;
        case ScriptVerb::WaitForScene:
            return "wait-until scene " + target;
        case ScriptVerb::Quit:
            return "quit";
    }
    // Reached only if verb holds a value outside the enum, since every case above returns.
    return "?";
}

std::string convertArgument(const OperationInfo& op, std::string_view kind,
                            const std::optional<std::string>& text, OperationArg& out) {
    const std::string name = std::string(kind) + "." + op.name;
    // Settled before the messages below, which all speak of a needed argument; the None case in
    // the switch is therefore never taken.
    if (op.arg == ArgType::None) {
        if (text) return name + " takes no argument, found " + withQuotes(*text);
        out = std::monostate{};
        return "";
    }
    const std::string type(argTypeName(op.arg));
    const std::string anArgument = (type[0] == 'i' ? " an " : " a ") + type + " argument";
    if (!text) return name + " needs" + anArgument;
    // A case that accepts the text returns at once; one that refuses it breaks out to the shared
    // message at the end.
    switch (op.arg) {
        case ArgType::None:
            break;
        case ArgType::Int:
            // Parsed as long long first, so that 3000000000 is read whole and then refused by
            // fitsInt where int has 32 bits.
            if (auto n = parseInteger(*text); n && fitsInt(*n)) {
                out = *n;
                return "";
            }
            break;
        case ArgType::Float:
            if (auto n = parseNumber(*text); n && fitsFloat(*n)) {
                out = *n;
                return "";
            }
            break;
        case ArgType::Bool:
            if (*text == "true" || *text == "on" || *text == "false" || *text == "off") {
                out = *text == "true" || *text == "on";
                return "";
            }
            break;
        case ArgType::String:
        case ArgType::Slider:  // the slider's object name, resolved when the call runs
            out = *text;
            return "";
    }
    return name + " takes" + anArgument + ", found " + withQuotes(*text);
}

ScriptParseResult parseScript(std::string_view text, std::string_view fileName,
                              const KindRegistry* kinds) {
    ScriptParseResult result;
    result.script.fileName.assign(fileName);
    int lineNo = 0;
    double lastTime = 0;
    std::size_t pos = 0;
    // The last line sets pos to size + 1, which ends the loop. Empty text or a final newline
    // yields one empty line, which is skipped like any blank one.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers match the file.
        ++lineNo;
        // The result returned with an error still holds the commands read before the bad line, so
        // a caller must look at the error before using the script.
        auto fail = [&](const std::string& message) {
            result.error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + message;
            return result;
        };
        std::vector<std::string> words;
        std::string error = splitWords(line, words);
        if (!error.empty()) return fail(error);
        if (words.empty()) continue;
        if (words[0] != "at")
            return fail("expected \"at TIME COMMAND\", found " + withQuotes(words[0]));
        if (words.size() < 2) return fail("\"at\" needs a time in seconds");
        auto time = parseNumber(words[1]);
        if (!time || *time < 0)
            return fail("bad time " + withQuotes(words[1]) +
                        ", expected seconds (a number, 0 or more)");
        // Equal times are allowed and keep their order in the file. The player relies on this
        // order, as it stops at the first command not yet due.
        if (*time < lastTime)
            return fail("time " + words[1] + " is before the time of the command above it");
        if (words.size() < 3) return fail("missing command after the time");
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.time = *time;
        error = readCommand(words, cmd, kinds);
        if (!error.empty()) return fail(error);
        lastTime = *time;
        result.script.commands.push_back(std::move(cmd));
    }
    return result;
}

ScriptParseResult loadScript(const std::filesystem::path& file, const KindRegistry* kinds) {
    ScriptParseResult result;
    std::string error;
    std::optional<std::string> text = readWholeFile(file, kMaxScriptFileBytes, error);
    if (!text) {
        // A read error is passed on without a line number, and the script stays empty, its
        // fileName included.
        result.error = error;
        return result;
    }
    return parseScript(*text, file.string(), kinds);
}

}  // namespace ts
