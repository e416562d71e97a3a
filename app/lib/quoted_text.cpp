/*
 * Escapes the text first, then adds the surrounding quotes.
 */
#include "app/lib/quoted_text.h"

#include "platform/file/printable.h"

namespace ts {

std::string quotedText(std::string_view text) {
    return "\"" + escapedText(text) + "\"";
}

}  // namespace ts
