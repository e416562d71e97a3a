#pragma once
// Names and text from files or the command line made safe for a one-line message: a newline in
// a file name must not split an error line, and an escape sequence must not reach the terminal.
#include <filesystem>
#include <string>
#include <string_view>

namespace ts {

// `text` with control characters written as escapes (\n, \r, \t, \xHH; DEL is \x7f), so that
// the result is one line without anything a terminal would act on.
std::string escapedText(std::string_view text);

// escapedText of a path.
std::string printablePath(const std::filesystem::path& path);

}  // namespace ts
