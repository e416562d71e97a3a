#pragma once
// Error lines of the content checks in the GNU form "file:line:column: message",
// collected up to a cap so that one pass over a file reports many problems. A
// scene file may include others; each problem names the file it stands in.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

struct JsonValue;

class ContentErrors {
  public:
    // Lines kept per file; one more line says that the rest were dropped.
    static constexpr std::size_t kMaxErrors = 50;

    explicit ContentErrors(std::string fileName) { files_.push_back(std::move(fileName)); }

    // The file that add() reports in: the scene file, or an included one.
    const std::string& fileName() const { return files_[current_]; }
    // Registers an included file and returns its index (the scene file is 0).
    int addFile(std::string fileName);
    // Makes file `index` the one that add() reports in.
    void setFile(int index);
    int currentFile() const { return current_; }
    // Adds "file:line:column: message"; ignored once the cap is reached.
    void add(int line, int column, std::string_view message);
    // Adds a message at the position where `at` starts.
    void add(const JsonValue& at, std::string_view message);
    // Adds a line that already names its file (the JSON reader's error).
    void addLine(std::string line);

    bool empty() const { return entries_.empty(); }
    // True once the cap is reached: further checks would only be dropped.
    bool full() const { return overflowed_; }
    // The lines in file order (by file, in the order the files were added, then
    // by line and column; discovery order otherwise).
    std::vector<std::string> lines() const;

  private:
    struct Entry {
        int file = 0;
        int line = 0;
        int column = 0;
        std::string text;
    };
    bool room();

    std::vector<std::string> files_;
    int current_ = 0;
    std::vector<Entry> entries_;
    bool overflowed_ = false;
};

// Splits a leading "line:column: " off `message` (the form custom field readers use).
// Returns false and leaves the outputs alone when there is none.
bool splitPosition(std::string_view message, int& line, int& column, std::string_view& rest);

// `text` in double quotes, cut to a readable length for messages.
std::string inQuotes(std::string_view text);

// The lines joined by newlines.
std::string joinLines(const std::vector<std::string>& lines);

}  // namespace ts
