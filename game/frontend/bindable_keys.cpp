/*
 * Translates key names to positions in one fixed table and back. Both directions read the same
 * table, so a name in any case comes back in the table's spelling: "space" gives 33, and 33 gives
 * "Space".
 */
#include "game/frontend/bindable_keys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ts {

namespace {

// Append only: a stored binding is a position in this list.
constexpr std::array<const char*, 52> kKeys = {
    "B",         "D",          "E",  "F",    "G",   "H",         "I",          "J",
    "K",         "L",          "M",  "N",    "O",   "P",         "Q",          "R",
    "S",         "T",          "U",  "V",    "W",   "Y",         "Z",          "0",
    "1",         "2",          "3",  "4",    "5",   "6",         "7",          "8",
    "9",         "Space",      "Up", "Down", "Tab", "Backspace", "Left Shift", "Right Shift",
    "Left Ctrl", "Right Ctrl", "-",  "=",    ",",   ".",         "/",          ";",
    "'",         "[",          "]",  "Home",
};

// The sizes are compared first because std::equal gets no end for `b` and could run past it. The
// unsigned char casts keep std::tolower defined for negative chars.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

int bindableKeyIndex(std::string_view name) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (sameName(kKeys[i], name)) return static_cast<int>(i);
    return -1;
}

std::string bindableKeyName(int index) {
    // The test precedes the cast, so a stored -1 gives an empty name instead of a huge index.
    if (index < 0 || index >= bindableKeyCount()) return "";
    return kKeys[static_cast<std::size_t>(index)];
}

int bindableKeyCount() {
    return static_cast<int>(kKeys.size());
}

}  // namespace ts
