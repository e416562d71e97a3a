#pragma once
// Text format of the key-value store file:
//   trackside-store 1
//   <key> <value>            one line per entry, in key order
//   <key> <value> unverified an entry recovered from a damaged file, whose checksum failed
//   end <entries> <crc32>    entry count and CRC-32 (8 hex digits) of the entry lines
// One entry per line so that a damaged file loses only the damaged lines. Lines may end in
// CR LF (a file that went through a Windows editor); they are read as if they ended in LF.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace ts {

// Store entries in key order; lookups take a string_view without copying it.
using StoreEntries = std::map<std::string, int, std::less<>>;
// Keys whose values could not be verified by a checksum.
using StoreKeys = std::set<std::string, std::less<>>;

// True for keys of 1..64 characters from [A-Za-z0-9_.-].
bool isValidStoreKey(std::string_view key);

// The full file text for `entries`, ending with a newline; keys in `unverified` are marked so.
std::string formatStoreText(const StoreEntries& entries, const StoreKeys& unverified = {});

// What could be read back from store file text.
struct StoreParseResult {
    StoreEntries entries;  // every well-formed entry line, even from a damaged file
    StoreKeys unverified;  // entries marked unverified in the file (a damaged file: see problem)
    std::string problem;   // first problem found, e.g. "line 3: value out of range"; empty if clean
};

// Parses store file text, recovering every well-formed entry line around damaged ones.
StoreParseResult parseStoreText(std::string_view text);

}  // namespace ts
