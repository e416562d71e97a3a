#pragma once
// Text from the command line quoted for a one-line message.
#include <string>
#include <string_view>

namespace ts {

// `text` in double quotes with control characters written as escapes (\n, \r, \t, \xHH), so
// that a message quoting it stays on one line.
std::string quotedText(std::string_view text);

}  // namespace ts
